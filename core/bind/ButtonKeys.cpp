/*
 * Filters the events of bound buttons so that accelerators and Enter press them. An accelerator is
 * looked up again across the whole window, whichever button Qt sent it to, because Qt does not
 * click a button when several share the shortcut. Enter clicks the focused button directly.
 */
#include "core/bind/ButtonKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcutEvent>

namespace kasomir {

namespace {

// The first button of the window in tab order that carries the accelerator and can be pressed.
QAbstractButton* firstWithAccelerator(QWidget* window, const QKeySequence& accelerator)
{
    // The focus chain is a ring, so the walk ends on coming back to the window.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        // The mnemonic of a caption such as "&Save" is Alt+S.
        if (b && b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == accelerator)
            return b;
    }
    return nullptr;
}

bool isEnter(const QKeyEvent* e)
{
    // Enter on the number pad carries the keypad modifier, which must not count as a held key.
    const Qt::KeyboardModifiers others = e->modifiers() & ~Qt::KeypadModifier;
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && others == Qt::NoModifier;
}

class ButtonKeys : public QObject {
public:
    static ButtonKeys& instance()
    {
        // The filter keeps no state, so one object serves all the buttons.
        static ButtonKeys keys;
        return keys;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut && event->type() != QEvent::KeyPress)
            return false;
        // Events also come while a button is being destroyed, when it is no button any more.
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button)
            return false;
        if (event->type() == QEvent::Shortcut) {
            const QKeySequence accelerator = static_cast<QShortcutEvent*>(event)->key();
            QAbstractButton* first = firstWithAccelerator(button->window(), accelerator);
            // With no match the event goes on to the button's own handling.
            if (!first)
                return false;
            first->click();
            return true;
        }
        if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
            // Qt's click does nothing on a disabled button.
            button->click();
            return true;
        }
        return false;
    }
};

} // namespace

void pressByKeys(QAbstractButton* button) { button->installEventFilter(&ButtonKeys::instance()); }

} // namespace kasomir
