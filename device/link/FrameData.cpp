#include "device/link/FrameData.h"

#include "core/Cp1251.h"

#include <QLocale>

namespace kasomir {

QByteArray fixedText(const QString& text, int n)
{
    QByteArray bytes = toCp1251(text).left(n);
    bytes.append(QByteArray(n - bytes.size(), '\0'));
    return bytes;
}

QString amountText(double amount)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(amount, 'f', QLocale::FloatingPointShortest);
}

} // namespace kasomir
