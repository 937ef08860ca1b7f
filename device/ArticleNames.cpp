/*
 * Builds the name bytes by first converting to Windows-1251, so that every width counts single
 * bytes, then cutting and filling through slot.
 */
#include "ArticleNames.h"

#include "ByteFields.h"
#include "DeviceCharset.h"
#include "core/Cp1251.h"

#include <stdexcept>
#include <string>

namespace kasomir {

namespace {

// The bytes from..from+width of the name, zero-filled to width.
QByteArray slot(const QByteArray& name, qsizetype from, qsizetype width)
{
    // The start is clamped because sliced needs it inside the view; for a name of 18 bytes or
    // fewer the second model-3 part is therefore all zeros.
    return fixedField(QByteArrayView(name).sliced(qMin(from, name.size())), width);
}

} // namespace

QByteArray articleNameField(int modelKase, QStringView naziv)
{
    const QByteArray name = toCp1251(naziv);
    switch (modelKase) {
    case 4:
        return slot(name, 0, 32) + '\0';
    case 1:
    case 5:
        if (name.isEmpty())
            return QByteArray(37, char(0xFF));
        return kodiraj(slot(name, 0, 36)) + char(0xFF);
    case 2:
        return slot(name, 0, 37) + '\0';
    case 3:
        return slot(name, 0, 18) + '\0' + slot(name, 18, 18) + '\0';
    }
    throw std::invalid_argument("unknown device model code " + std::to_string(modelKase));
}

} // namespace kasomir
