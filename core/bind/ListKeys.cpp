/*
 * Turns an Enter press on an item view into the view's doubleClicked signal, so slots connected to
 * double clicks run unchanged.
 */
#include "core/bind/ListKeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace kasomir {

namespace {

class ListKeys : public QObject {
public:
    static ListKeys& instance()
    {
        static ListKeys keys;
        return keys;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* view = qobject_cast<QAbstractItemView*>(watched);
        // With no current item, as in an empty list, Enter goes on to the view.
        if (!view || (key != Qt::Key_Return && key != Qt::Key_Enter) || !view->currentIndex().isValid())
            return false;
        emit view->doubleClicked(view->currentIndex());
        // Taking the press keeps the view from handling it too.
        return true;
    }
};

} // namespace

void doubleClickOnEnter(QAbstractItemView* view) { view->installEventFilter(&ListKeys::instance()); }

} // namespace kasomir
