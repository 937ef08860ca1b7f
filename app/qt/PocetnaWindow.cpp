/*
 * Shows the start window for a TfrmPocetna model and passes its window events on to it. Showing or
 * activating the window leads to the model's FormActivate, and closing it leads to FormClose.
 */
#include "app/qt/PocetnaWindow.h"

#include "app/Naslov.h"
#include "core/bind/Bind.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>

namespace kasomir {

PocetnaWindow::PocetnaWindow(TfrmPocetna& m, QWidget* parent) : QWidget(parent), model_(m)
{
    setObjectName(QStringLiteral("frmPocetna"));
    // An empty caption falls back to programTitle() here; later caption changes are taken as they
    // come.
    setWindowTitle(m.Caption.caption().isEmpty() ? programTitle() : m.Caption.caption());
    connect(&m.Caption, &Label::captionChanged, this, &QWidget::setWindowTitle);
    setFixedSize(360, 200);

    QFont font = this->font();
    font.setPointSize(14);
    font.setBold(true);
    const struct {
        Button* model;
        const char* name;
        int top;
    } buttons[] = {{&m.BtnKasomir, "BtnKasomir", 30}, {&m.BtnKonfihuracija, "BtnKonfihuracija", 110}};
    for (const auto& b : buttons) {
        auto* w = new QPushButton(this);
        w->setObjectName(QLatin1String(b.name));
        w->setGeometry(40, b.top, 280, 60);
        w->setFont(font);
        bind(*b.model, w);
    }
}

// Show and WindowActivate can both arrive before the queued call has run, which queues it twice;
// the flag inside FormActivate makes the second call do nothing.
bool PocetnaWindow::event(QEvent* e)
{
    // The start-up runs once the window is up, from the event loop, so that its messages
    // appear over the start window.
    if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) && !model_.pokrenut())
        QTimer::singleShot(0, this, [this] { model_.FormActivate(); });
    return QWidget::event(e);
}

// The model's close callback finishes before the event is accepted.
void PocetnaWindow::closeEvent(QCloseEvent* e)
{
    model_.FormClose();
    e->accept();
}

} // namespace kasomir
