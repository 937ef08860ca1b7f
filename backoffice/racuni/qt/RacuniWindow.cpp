#include "backoffice/racuni/qt/RacuniWindow.h"

#include "core/bind/Bind.h"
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
    connect(&m, &ModalModel::closeRequested, this, [this] { done(Accepted); });

    auto* naslovRacuna = new QLabel(this);
    naslovRacuna->setGeometry(8, 4, 300, 18);
    bind(m.Label1, naslovRacuna);
    auto* racuni = new QTableView(this);
    racuni->setObjectName(QStringLiteral("DBGrid2"));
    racuni->setGeometry(8, 24, 650, 200);
    bind(m.DBGrid2, racuni);
    racuni->installEventFilter(this);

    auto* naslovStavki = new QLabel(this);
    naslovStavki->setGeometry(8, 230, 300, 18);
    bind(m.Label2, naslovStavki);
    auto* stavke = new QTableView(this);
    stavke->setObjectName(QStringLiteral("DBGrid1"));
    stavke->setGeometry(8, 250, 650, 170);
    bind(m.DBGrid1, stavke);

    auto* stampa = new QPushButton(this);
    stampa->setObjectName(QStringLiteral("BitBtn1"));
    stampa->setGeometry(8, 430, 60, 38);
    stampa->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    stampa->setIconSize(QSize(28, 28));
    bind(m.BitBtn1, stampa);
    auto* partneri = new QPushButton(this);
    partneri->setObjectName(QStringLiteral("btnSifPartner"));
    partneri->setGeometry(330, 430, 160, 38);
    bind(m.btnSifPartner, partneri);
    auto* dospece = new QPushButton(this);
    dospece->setObjectName(QStringLiteral("BitBtn2"));
    dospece->setGeometry(498, 430, 160, 38);
    bind(m.BitBtn2, dospece);
    racuni->setFocus();
}

void RacuniWindow::done(int result)
{
    model_.FormClose();
    QDialog::done(result);
}

bool RacuniWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F5 || key == Qt::Key_F8) {
            model_.DBGrid2KeyDown(Qt::Key(key));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kasomir
