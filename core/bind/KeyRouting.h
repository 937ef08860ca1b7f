#pragma once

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

} // namespace kasomir
