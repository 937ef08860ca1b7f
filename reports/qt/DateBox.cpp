#include "reports/qt/DateBox.h"

#include "core/bind/Bind.h"
#include "reports/engine/RegionalDate.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpression>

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

// Entered while it holds only the separators, the box puts its cursor on the first digit, so that
// the typed date fills it from the start (a line edit puts the cursor after the mask's end).
class DateLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        if (!text().contains(QRegularExpression(QStringLiteral("\\d"))))
            setCursorPosition(0);
    }
};

} // namespace

QLineEdit* dateBox(TextField& model, const char* name, QWidget* parent)
{
    auto* box = new DateLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setInputMask(dateMask());
    bind(model, box);
    box->setText(model.text());
    return box;
}

} // namespace kasomir
