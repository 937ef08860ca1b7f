/*
 * Gives SQLite a callback that compares UTF-8 text without regard to letter case and registers it
 * on one connection as kTextCollation.
 */
#include "data/TextCollation.h"

#include "data/DataError.h"

#include <QString>

#include <sqlite3.h>

namespace kasomir {

namespace {

char asciiFolded(unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); }

int sign(int n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); }

// Plain ASCII, the usual case, is compared on its bytes; text with any other character goes
// through QString's case-insensitive comparison from its start.
int compareText(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    const int common = lengthA < lengthB ? lengthA : lengthB;
    for (int i = 0; i < common; ++i) {
        // In UTF-8 a byte of 0x80 or more belongs to a character outside ASCII, so byte folding
        // cannot handle it.
        if (x[i] >= 0x80 || y[i] >= 0x80) {
            const QString s = QString::fromUtf8(reinterpret_cast<const char*>(x), lengthA);
            const QString t = QString::fromUtf8(reinterpret_cast<const char*>(y), lengthB);
            return sign(s.compare(t, Qt::CaseInsensitive));
        }
        const char p = asciiFolded(x[i]);
        const char q = asciiFolded(y[i]);
        if (p != q)
            return p < q ? -1 : 1;
    }
    // Reached when one text begins with the whole of the other: the shorter sorts first, so "ab"
    // against "ABC" gives 2 - 3 and returns -1.
    return sign(lengthA - lengthB);
}

} // namespace

void registerTextCollation(sqlite3* db)
{
    // The null pointer is the callback's user data, which compareText ignores.
    if (sqlite3_create_collation(db, kTextCollation, SQLITE_UTF8, nullptr, compareText) != SQLITE_OK)
        throw DataError(QStringLiteral("The text collation cannot be registered: %1")
                            .arg(QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace kasomir
