#include "reports/qt/DateBox.h"

#include "core/bind/Bind.h"
#include "reports/engine/RegionalDate.h"

#include <QLineEdit>

namespace kasomir {

namespace {

// "d.M.yyyy." becomes "00.00.0000.": every date letter an optional digit, the rest as it is.
QString dateMask()
{
    QString mask;
    const QString format = report::regionalDateFormat();
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        if (c == u'd' || c == u'M')
            mask += QStringLiteral("00");
        else if (c == u'y')
            mask += QString(run, u'0');
        else
            mask += QString(run, c);
        i += run;
    }
    return mask;
}

} // namespace

QLineEdit* dateBox(TextField& model, const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setInputMask(dateMask());
    bind(model, box);
    box->setText(model.text());
    return box;
}

} // namespace kasomir
