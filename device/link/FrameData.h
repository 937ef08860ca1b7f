#pragma once

#include <QByteArray>
#include <QString>

namespace kasomir {

// Small helpers for the data bytes of the link's requests.

// The Windows-1251 bytes of the text, cut to n and zero-filled to n.
QByteArray fixedText(const QString& text, int n);
// The amount as the decimal text the frame encoding reads (locale separator, no grouping).
QString amountText(double amount);

} // namespace kasomir
