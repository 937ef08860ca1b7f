/*
 * Keeps at most one hourglass on Qt's override-cursor stack, and empties the whole stack to
 * restore the normal cursor.
 */
#include "app/qt/QtCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace kasomir {

void QtCursor::setHourglass()
{
    if (!QGuiApplication::overrideCursor())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void QtCursor::setDefault()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace kasomir
