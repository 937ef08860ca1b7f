#include "device/link/FrameData.h"

#include "core/Cp1251.h"
#include "device/ByteFields.h"

#include <QLocale>

namespace kasomir {

QByteArray fixedText(const QString& text, int n)
{
    return fixedField(toCp1251(text), n);
}

QString amountText(double amount)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(amount, 'f', QLocale::FloatingPointShortest);
}

} // namespace kasomir
