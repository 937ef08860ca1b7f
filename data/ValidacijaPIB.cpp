/*
 * Folds the first eight digits into a check digit and compares it with the ninth.
 */
#include "data/ValidacijaPIB.h"

namespace kasomir {

qint32 ValidacijaPIB(const QString& text)
{
    if (text.size() != 9)
        return -1;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return -1;
    int p = 10;
    for (int i = 0; i < 8; ++i) {
        int s = (text[i].unicode() - u'0' + p) % 10;
        // Keeps s, and so p, within 1 to 10.
        if (s == 0)
            s = 10;
        p = (2 * s) % 11;
    }
    return (11 - p) % 10 == text[8].unicode() - u'0' ? 0 : -1;
}

} // namespace kasomir
