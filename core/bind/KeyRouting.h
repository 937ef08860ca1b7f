#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>

namespace kasomir {

// For a window's event filter: when keyOf names the key event one of the window's keys, the
// press goes to model.keyDown and the release (not an auto-repeat) to model.keyUp, before the
// control it was sent to sees it. True when the key was taken.
template <class Model, class KeyOf>
bool handKeyToModel(QEvent* event, Model& model, KeyOf keyOf)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const auto k = keyOf(*key);
    if (!k)
        return false;
    if (event->type() == QEvent::KeyPress)
        model.keyDown(*k);
    else if (!key->isAutoRepeat())
        model.keyUp(*k);
    return true;
}

// Enter sent to a button or a list, which has the keyboard focus then, is that control's own:
// it presses the button or is a double click on the list's current item (core/bind/ButtonKeys.h,
// core/bind/ListKeys.h).
inline bool isControlsOwnEnter(const QObject* watched, const QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return (key == Qt::Key_Return || key == Qt::Key_Enter)
           && (qobject_cast<const QAbstractButton*>(watched) || qobject_cast<const QAbstractItemView*>(watched));
}

// As above for a window whose buttons and lists take the keyboard focus: Enter on one of them
// stays with it.
template <class Model, class KeyOf>
bool handKeyToModel(const QObject* watched, QEvent* event, Model& model, KeyOf keyOf)
{
    return !isControlsOwnEnter(watched, event) && handKeyToModel(event, model, keyOf);
}

} // namespace kasomir
