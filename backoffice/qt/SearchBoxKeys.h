#pragma once

#include <QEvent>
#include <QKeyEvent>

namespace kasomir {

// The keys of a search box over a grid: Up and Down move through the rows, Enter picks.
// True when the event was one of them and has been handled.
template <class Move, class Pick>
bool searchBoxKey(QEvent* event, Move move, Pick pick)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        move(key == Qt::Key_Down);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        pick();
        return true;
    }
    return false;
}

} // namespace kasomir
