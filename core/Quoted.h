#pragma once

#include <QString>

namespace kasomir {

// The piece of a value that a message quotes: the value itself when it is short, otherwise its
// first `most` characters followed by "…". Line breaks and other control characters become
// blanks, so a quoted value always stays on the message's line.
inline constexpr int kQuotedLength = 40;
QString quoted(QStringView value, int most = kQuotedLength);

// At most `most` characters of a text that a window shows in a text field, cut at a line end
// where there is one near the limit, and each line at most `lineMost` characters: a file of
// one megabyte-long line would otherwise take the window minutes to lay out.
inline constexpr int kShownTextLength = 64 * 1024;
inline constexpr int kShownLineLength = 1000;
QString shownText(const QString& text, int most = kShownTextLength, int lineMost = kShownLineLength);

} // namespace kasomir
