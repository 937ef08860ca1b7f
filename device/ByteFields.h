#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace kasomir {

// Fixed-width byte fields of the device frames.

// The first width bytes, filled up to width with the fill byte.
QByteArray fixedField(QByteArrayView bytes, qsizetype width, char fill = '\0');
// The bytes before the first zero byte (all of them when there is none).
QByteArray upToZero(QByteArrayView bytes);

} // namespace kasomir
