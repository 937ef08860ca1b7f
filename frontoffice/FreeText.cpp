/*
 * Cuts typed text into numbered printer lines, stopping at the first empty one.
 */
#include "frontoffice/FreeText.h"

#include <QStringList>

namespace kasomir {

QVector<FreeTextLine> cutFreeText(const QString& text, bool bold)
{
    const int width = bold ? kFreeTextWidthBold : kFreeTextWidthNormal;
    QVector<FreeTextLine> lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (lines.size() == kFreeTextMaxLines)
            break;
        // The carriage return goes before the cut and the empty test, so a blank line ending in CR
        // LF also stops the loop.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        line.truncate(width);
        if (line.isEmpty())
            break;
        // Numbers follow the lines kept: the first gets 0 + 1 = 1.
        lines.append({static_cast<qint32>(lines.size() + 1), line, bold ? 1 : 0});
    }
    return lines;
}

} // namespace kasomir
