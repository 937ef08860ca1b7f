/*
 * Gives a tab widget keyboard shortcuts that step to the next or the previous page and wrap round
 * at both ends.
 */
#include "core/bind/PageKeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTabWidget>

namespace kasomir {

void pagesByKeys(QTabWidget* pages)
{
    const auto step = [pages](const QList<QKeySequence>& keys, int by) {
        for (const QKeySequence& key : keys) {
            auto* shortcut = new QShortcut(key, pages);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            QObject::connect(shortcut, &QShortcut::activated, pages, [pages, by] {
                const int count = pages->count();
                // Adding count keeps the dividend from going negative: on page 0 of 3, a step of
                // -1 gives (0 - 1 + 3) % 3 = 2. With no pages the remainder would divide by zero.
                if (count > 0)
                    pages->setCurrentIndex((pages->currentIndex() + by + count) % count);
            });
        }
    };
    step({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1);
    step({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)}, -1);
}

} // namespace kasomir
