#include "backoffice/qt/CeneWindow.h"

#include "core/bind/BindChoices.h"
#include "core/bind/Placed.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace kasomir {

CeneWindow::CeneWindow(TFrmCene& m, QWidget* owner) : QDialog(owner)
{
    setObjectName(m.windowName());
    setWindowTitle(m.Caption.caption());
    setFixedSize(340, 220);
    connect(&m, &ModalModel::closeRequested, this, [this] { done(Accepted); });

    auto* rg = new QGroupBox(this);
    rg->setObjectName(QStringLiteral("rg"));
    rg->setGeometry(8, 4, 160, 70);
    const struct {
        RadioButton* model;
        const char* name;
        int top;
    } radios[] = {{&m.rgSnizenje, "rgSnizenje", 12}, {&m.rgPovecanje, "rgPovecanje", 40}};
    for (const auto& r : radios) {
        auto* w = new QRadioButton(m.rgSnizenje.caption(), rg);
        w->setObjectName(QLatin1String(r.name));
        w->setText(r.model->caption());
        w->setGeometry(8, r.top, 148, 22);
        bind(*r.model, w);
    }

    placed<QLabel>(this, m.lblProc, "lblProc", {180, 8, 150, 18});
    auto* proc = placed<QLineEdit>(this, m.edtProc, "edtProc", {180, 28, 150, 24});
    placed<QCheckBox>(this, m.cbCeoBroj, "cbCeoBroj", {8, 82, 250, 22});
    setTextColor(placed<QLineEdit>(this, m.edtStatus, "edtStatus", {8, 110, 324, 24}), Qt::red);

    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("ProgressBar"));
    bar->setGeometry(8, 142, 324, 20);
    const auto showBar = [bar, &m] {
        bar->setRange(m.progressBar.minimum(), m.progressBar.maximum());
        bar->setValue(m.progressBar.position());
    };
    showBar();
    connect(&m.progressBar, &ProgressBar::changed, bar, showBar);

    placedButton(this, m.BitBtn1, "BitBtn1", {100, 176, 140, 32});
    proc->setFocus();
}

} // namespace kasomir
