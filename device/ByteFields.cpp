/*
 * Cuts and pads byte fields, returning copies that do not depend on the caller's buffer.
 */
#include "ByteFields.h"

namespace kasomir {

QByteArray fixedField(QByteArrayView bytes, qsizetype width, char fill)
{
    // The length is limited to what is there, so the fill count below is never negative.
    QByteArray field(bytes.first(qMin(bytes.size(), width)).data(), qMin(bytes.size(), width));
    field.append(width - field.size(), fill);
    return field;
}

QByteArray upToZero(QByteArrayView bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    const QByteArrayView part = end < 0 ? bytes : bytes.first(end);
    return QByteArray(part.data(), part.size());
}

} // namespace kasomir
