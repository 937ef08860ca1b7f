#include "core/DatabaseFolder.h"

namespace kasomir {

QString databaseFolder(const QString& putanjaBaza)
{
    QString f = putanjaBaza.trimmed();
    while (f.size() > 1 && (f.endsWith(u'/') || f.endsWith(u'\\')))
        f.chop(1);
    if (f == u"/" || f == u"\\")
        f.clear();
    return f;
}

} // namespace kasomir
