#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

namespace kasomir {

// One line of a free-text document for the fiscal printer.
struct FreeTextLine {
    qint32 number = 0;   // from 1
    QString text;
    qint32 bold = 0;     // 1 bold, 0 normal
    bool operator==(const FreeTextLine&) const = default;
};

// The printer holds at most this many characters in a line.
constexpr int kFreeTextWidthNormal = 32;
constexpr int kFreeTextWidthBold = 16;
// The device link's queue has 256 records and the last one always ends it.
constexpr int kFreeTextMaxLines = 255;

// The lines of a typed text as the printer takes them: each line cut to the width of its
// print style, up to the first line that is empty after the cut, at most kFreeTextMaxLines.
// What a line holds beyond the width is dropped, not carried to the next line.
QVector<FreeTextLine> cutFreeText(const QString& text, bool bold);

} // namespace kasomir
