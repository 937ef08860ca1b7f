/*
 * Shortens text for messages and windows, working on copies so the caller's text stays whole.
 */
#include "core/Quoted.h"

namespace kasomir {

QString quoted(QStringView value, int most)
{
    const bool cut = value.size() > most;
    QString out = value.first(cut ? most : value.size()).toString();
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    // Comes on top of the limit: a cut value has most + 1 characters.
    if (cut)
        out += QChar(0x2026);
    return out;
}

QString shownText(const QString& text, int most, int lineMost)
{
    QString out;
    out.reserve(qMin<qsizetype>(text.size(), most));
    for (qsizetype at = 0; at < text.size() && out.size() < most;) {
        qsizetype end = text.indexOf(u'\n', at);
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).sliced(at, end - at);
        if (line.size() > lineMost)
            line = line.first(lineMost);
        // Line feeds count towards the limit too: with most 5 and lineMost 3, "abcdef\ngh" gives
        // "abc", the line feed and "g".
        out += line.first(qMin<qsizetype>(line.size(), most - out.size()));
        if (end < text.size() && out.size() < most)
            out += u'\n';
        at = end + 1;
    }
    return out;
}

} // namespace kasomir
