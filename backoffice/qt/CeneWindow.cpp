/*
 * Builds the fixed-size price change dialog and connects its widgets to the model, which holds the
 * state and decides when to close. Most widgets are tied by bind; the progress bar is kept up to
 * date by its own handler. All the work is done in the constructor, and the model must outlive the
 * window.
 */
#include "backoffice/qt/CeneWindow.h"

#include "core/bind/Bind.h"
#include "core/bind/BindChoices.h"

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
    // The result is Accepted however the model came to ask for closing.
    connect(&m, &ModalModel::closeRequested, this, [this] { done(Accepted); });

    auto* rg = new QGroupBox(this);
    rg->setObjectName(QStringLiteral("rg"));
    rg->setGeometry(8, 4, 160, 70);
    // Sharing the group box as parent makes the two buttons exclude each other, and their
    // positions count from its corner.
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

    auto* lbl = new QLabel(this);
    lbl->setGeometry(180, 8, 150, 18);
    bind(m.lblProc, lbl);
    auto* proc = new QLineEdit(this);
    proc->setObjectName(QStringLiteral("edtProc"));
    proc->setGeometry(180, 28, 150, 24);
    bind(m.edtProc, proc);

    auto* ceo = new QCheckBox(this);
    ceo->setObjectName(QStringLiteral("cbCeoBroj"));
    ceo->setGeometry(8, 82, 250, 22);
    bind(m.cbCeoBroj, ceo);

    auto* status = new QLineEdit(this);
    status->setObjectName(QStringLiteral("edtStatus"));
    status->setGeometry(8, 110, 324, 24);
    QPalette red = status->palette();
    red.setColor(QPalette::Text, Qt::red);
    status->setPalette(red);
    bind(m.edtStatus, status);

    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("ProgressBar"));
    bar->setGeometry(8, 142, 324, 20);
    const auto showBar = [bar, &m] {
        // The range goes first, because QProgressBar ignores a value outside its current range.
        bar->setRange(m.progressBar.minimum(), m.progressBar.maximum());
        bar->setValue(m.progressBar.position());
    };
    // The signal reports only later changes, so the starting state is shown by hand.
    showBar();
    connect(&m.progressBar, &ProgressBar::changed, bar, showBar);

    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("BitBtn1"));
    button->setGeometry(100, 176, 140, 32);
    // Otherwise Enter in an edit field could press this button.
    button->setAutoDefault(false);
    bind(m.BitBtn1, button);
    proc->setFocus();
}

} // namespace kasomir
