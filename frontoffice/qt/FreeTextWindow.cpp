/*
 * Shows the model's memo, style choice and buttons in a window that changes parent while it lives.
 * A show request runs open(), which moves the window under the active modal widget and watches
 * that widget with an event filter. When the widget hides, the filter hides this window and
 * returnHome() puts it back under its first owner.
 */
#include "frontoffice/qt/FreeTextWindow.h"

#include "core/bind/BindChoices.h"
#include "core/bind/Placed.h"

#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>

namespace kasomir {

FreeTextWindow::FreeTextWindow(TFrmFreeText& m, QWidget* owner)
    : QWidget(owner, Qt::Window), model_(m), home_(owner)
{
    setObjectName(QStringLiteral("TFrmFreeText"));
    setWindowTitle(TFrmFreeText::caption());
    setFixedSize(TFrmFreeText::Width, TFrmFreeText::Height);

    placed<QPlainTextEdit>(this, m.Memo1, "Memo1", {8, 8, 396, 240})->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    placed<QRadioButton>(this, m.rbNormal, "rbNormal", {16, 258, 100, 22});
    placed<QRadioButton>(this, m.rbBold, "rbBold", {16, 286, 100, 22});

    placed<QPushButton>(this, m.BtnOK, "BtnOK", {232, 280, 80, 28});
    placed<QPushButton>(this, m.BtnOtkaz, "BtnOtkaz", {320, 280, 80, 28});

    connect(&m, &TFrmFreeText::showRequested, this, &FreeTextWindow::open);
    connect(&m, &TFrmFreeText::closeRequested, this, &QWidget::hide);
}

void FreeTextWindow::open()
{
    QWidget* over = QApplication::activeModalWidget();
    if (!over)
        over = home_;
    // Going home first drops the filter from the previous modal parent, so at most one is watched.
    // setParent() hides the window, hence the show() below.
    if (over && over != this && parentWidget() != over) {
        returnHome();
        setParent(over, Qt::Window);
        if (over != home_)
            over->installEventFilter(this);
    }
    if (over) {
        QRect place(QPoint(), size());
        place.moveCenter(over->frameGeometry().center());
        if (const QScreen* screen = over->screen()) {
            // For a window 400 wide on a desktop from 0 to 1920, left is held within 0 and 1520.
            // std::max keeps the upper bound from dropping below the lower one when the window is
            // larger than the desktop.
            const QRect desk = screen->availableGeometry();
            // On the desktop, whole where it fits.
            place.moveLeft(qBound(desk.left(), place.left(), std::max(desk.left(), desk.x() + desk.width() - place.width())));
            place.moveTop(qBound(desk.top(), place.top(), std::max(desk.top(), desk.y() + desk.height() - place.height())));
        }
        move(place.topLeft());
    }
    show();
    raise();
    activateWindow();
}

// Back to the owner it was made with, before the modal window it was opened over goes away
// and takes its children with it.
void FreeTextWindow::returnHome()
{
    QWidget* current = parentWidget();
    if (current == home_)
        return;
    // The filter comes off while the old parent is still known.
    if (current)
        current->removeEventFilter(this);
    setParent(home_, Qt::Window);
}

bool FreeTextWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == parentWidget() && e->type() == QEvent::Hide) {
        hide();
        returnHome();
    }
    // The event is passed on, so the watched widget still handles its own hiding.
    return QWidget::eventFilter(watched, e);
}

bool FreeTextWindow::event(QEvent* e)
{
    // Runs at every activation, not just after open().
    if (e->type() == QEvent::WindowActivate)
        model_.FormActivate();
    return QWidget::event(e);
}

} // namespace kasomir
