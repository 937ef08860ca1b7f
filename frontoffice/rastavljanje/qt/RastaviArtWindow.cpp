/*
 * Lays out the split by articles on top of the shared payment window: two lists of lines with the
 * two move buttons between them. A double click on a row and a press of the matching button take
 * the same path through the model's button.
 */
#include "frontoffice/rastavljanje/qt/RastaviArtWindow.h"

#include "core/bind/Placed.h"

#include <QPushButton>
#include <QTableWidget>

namespace kasomir {

RastaviArtWindow::RastaviArtWindow(TFrmRastaviArt& m, QWidget* owner)
    : DelimicniWindow(m, TFrmRastaviArt::caption(), owner)
{
    QTableWidget* art = lista(m.ListArt, "ListArt", {8, 8, 310, 400});
    QTableWidget* stampa = lista(m.ListArtStampa, "ListArtStampa", {372, 8, 310, 400});
    connect(art, &QTableWidget::cellDoubleClicked, &m, [&m](int row) {
        // The row is set first because the click carries none; the model has to find it in the
        // list.
        m.ListArt.setRow(row);
        m.BtnNapred.click();
    });
    connect(stampa, &QTableWidget::cellDoubleClicked, &m, [&m](int row) {
        m.ListArtStampa.setRow(row);
        m.BtnNazad.click();
    });
    const auto move = [this](Button& model, const char* name, int y) {
        auto* w = placed<QPushButton>(this, model, name, {324, y, 42, 40});
        w->setFocusPolicy(Qt::TabFocus);
        w->setAutoDefault(false);
        return w;
    };
    QPushButton* napred = move(m.BtnNapred, "BtnNapred", 150);
    QPushButton* nazad = move(m.BtnNazad, "BtnNazad", 210);
    // Tab goes from the entry through the lines on the table, the two moves and the chosen lines.
    setTabOrder(art, napred);
    setTabOrder(napred, nazad);
    setTabOrder(nazad, stampa);
    // Comes last, since the key filter reaches only controls that already exist.
    keysToModel();
}

} // namespace kasomir
