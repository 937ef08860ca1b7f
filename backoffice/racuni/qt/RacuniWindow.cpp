/*
 * Places the widgets of a TfrmRacuni model in a fixed-size dialog and forwards F5 and F8 from the
 * bills grid to it. Closing runs through done, which lets the model settle a pending edit first.
 */
#include "backoffice/racuni/qt/RacuniWindow.h"

#include "core/bind/Placed.h"
#include "data/qt/BindDBGrid.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

namespace kasomir {

RacuniWindow::RacuniWindow(TfrmRacuni& m, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(m)
{
    setObjectName(m.windowName());
    setWindowTitle(TfrmRacuni::caption());
    setFixedSize(TfrmRacuni::Width, TfrmRacuni::Height);
    // This is the override below, not QDialog::done, so FormClose also runs when the model asks to
    // close.
    connect(&m, &ModalModel::closeRequested, this, [this] { done(Accepted); });

    placed<QLabel>(this, m.Label1, "Label1", {8, 4, 300, 18});
    auto* racuni = placed<QTableView>(this, m.DBGrid2, "DBGrid2", {8, 24, 650, 200});
    racuni->installEventFilter(this);

    placed<QLabel>(this, m.Label2, "Label2", {8, 230, 300, 18});
    placed<QTableView>(this, m.DBGrid1, "DBGrid1", {8, 250, 650, 170});

    auto* stampa = placed<QPushButton>(this, m.BitBtn1, "BitBtn1", {8, 430, 60, 38});
    stampa->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    stampa->setIconSize(QSize(28, 28));
    placed<QPushButton>(this, m.btnSifPartner, "btnSifPartner", {330, 430, 160, 38});
    placed<QPushButton>(this, m.BitBtn2, "BitBtn2", {498, 430, 160, 38});
    racuni->setFocus();
}

void RacuniWindow::done(int result)
{
    // accept and reject end in done as well, so Escape and the close button take this path too.
    // The edit is posted or dropped before the dialog goes away.
    model_.FormClose();
    QDialog::done(result);
}

bool RacuniWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The two keys are consumed; others pass on, so the table keeps its own movement and
        // editing keys.
        if (key == Qt::Key_F5 || key == Qt::Key_F8) {
            model_.DBGrid2KeyDown(Qt::Key(key));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kasomir
