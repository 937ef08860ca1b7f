/*
 * Lays out the bill dialog at a fixed size and ties its text, grid and buttons to the model it is
 * handed. Data and button presses pass through those bindings, and the model decides when to close
 * by emitting closeRequested.
 */
#include "frontoffice/qt/Form5Window.h"

#include "core/bind/Placed.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace kasomir {

Form5Window::Form5Window(TForm5& m, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(m.windowName());
    setWindowTitle(TForm5::caption());
    setFixedSize(600, 470);
    // done() ends the dialog without going through reject(), which is empty here. The result is
    // Accepted for whichever button was pressed.
    connect(&m, &ModalModel::closeRequested, this, [this] { done(Accepted); });

    auto* tekst = new QPlainTextEdit(this);
    tekst->setObjectName(QStringLiteral("Tekst"));
    tekst->setGeometry(8, 8, 584, 60);
    tekst->setFocusPolicy(Qt::NoFocus);
    tekst->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bind(m.Tekst, tekst);

    auto* grid = new QTableWidget(this);
    grid->setObjectName(QStringLiteral("sgRacun"));
    grid->setGeometry(8, 76, 584, 342);
    grid->verticalHeader()->hide();
    bind(m.sgRacun, grid);
    showFirstRowAsTitles(m.sgRacun, grid);

    const struct {
        Button* model;
        const char* name;
        int left;
    } buttons[] = {{&m.BitBtn1, "BitBtn1", 40}, {&m.BitBtn2, "BitBtn2", 230}, {&m.BitBtn3, "BitBtn3", 420}};
    // Steps of 190 with a width of 140 leave gaps of 50 and margins of 40 in the 600 wide window.
    for (const auto& b : buttons)
        placed<QPushButton>(this, *b.model, b.name, {b.left, 428, 140, 30});
}

} // namespace kasomir
