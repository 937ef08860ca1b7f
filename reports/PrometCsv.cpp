#include "reports/PrometCsv.h"

#include "data/DataSet.h"
#include "reports/DocumentNumbers.h"
#include "reports/engine/RegionalDate.h"

#include <QSaveFile>

namespace kasomir {

namespace {

QString quoted(const QString& text)
{
    QString t = text.trimmed();
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

QString number(const Field& f, const QLocale& locale)
{
    const QVariant v = f.value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double) {
        QLocale loc = locale;
        loc.setNumberOptions(QLocale::OmitGroupSeparator);
        return loc.toString(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    }
    return QString::number(f.asLargeInt());
}

} // namespace

QChar listSeparator(const QLocale& locale)
{
    return locale.decimalPoint() == QStringLiteral(",") ? u';' : u',';
}

QString prometCsvLine(const DataSet& p, const DocumentNumbers& brojevi, const QLocale& locale)
{
    const auto f = [&p](const char* name) -> const Field& { return p.field(QLatin1String(name)); };
    const QString dokument = brojevi.loaded()
                                 ? brojevi.find(f("BRRAC").asInteger(), f("GODINA").asInteger())
                                 : QString::number(f("BRRAC").asInteger());
    const QStringList fields = {
        number(f("RBR"), locale),
        dokument,
        quoted(f("DATUM").isNull() ? QString() : report::regionalDateText(f("DATUM").asDate(), locale)),
        quoted(f("SIFRA").asString()),
        quoted(f("NAZIV").asString()),
        quoted(f("BARKOD").asString()),
        number(f("CENA"), locale),
        number(f("STOPA"), locale),
        number(f("STORNO"), locale),
        number(f("IZNOS"), locale),
        number(f("PRODATO"), locale),
    };
    return fields.join(listSeparator(locale));
}

bool writePrometCsv(DataSet& prodato, const DocumentNumbers& brojevi, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    for (prodato.first(); !prodato.eof(); prodato.next())
        file.write((prometCsvLine(prodato, brojevi) + QStringLiteral("\r\n")).toUtf8());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace kasomir
