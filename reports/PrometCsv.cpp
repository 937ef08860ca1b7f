/*
 * Exports sold lines as CSV: writePrometCsv walks the data set, prometCsvLine formats the row the
 * cursor stands on, and the collected lines go to writeCsvLines in a single call. The order of the
 * fields in the list is the column order of the file.
 */
#include "reports/PrometCsv.h"

#include "core/csv/CSVGet.h"
#include "core/csv/CsvFile.h"
#include "data/DataSet.h"
#include "reports/DocumentNumbers.h"
#include "reports/engine/RegionalDate.h"

#include <QLocale>

namespace kasomir {

namespace {

QString quoted(const QString& text) { return csvQuoted(text.trimmed()); }

// Integers as plain decimals; floating values in the shortest form with the regional decimal
// separator and no thousands separator.
QString number(const Field& f)
{
    const QVariant v = f.value();
    // A missing value gives an empty column, distinct from a stored 0.
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double) {
        QLocale loc;
        // With a comma as decimal separator and a point for thousands, 1234.5 becomes 1234,5 and
        // not 1.234,5.
        loc.setNumberOptions(QLocale::OmitGroupSeparator);
        return loc.toString(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    }
    return QString::number(f.asLargeInt());
}

} // namespace

QString prometCsvLine(const DataSet& p, const DocumentNumbers& brojevi)
{
    const auto f = [&p](const char* name) -> const Field& { return p.field(QLatin1String(name)); };
    // After a successful load, a bill without a document number leaves the column empty; the bill
    // number stands in only when nothing was loaded.
    const QString dokument = brojevi.loaded()
                                 ? brojevi.find(f("BRRAC").asInteger(), f("GODINA").asInteger())
                                 : QString::number(f("BRRAC").asInteger());
    const QStringList fields = {
        number(f("RBR")),
        dokument,
        quoted(f("DATUM").isNull() ? QString() : report::regionalDateText(f("DATUM").asDate())),
        quoted(f("SIFRA").asString()),
        quoted(f("NAZIV").asString()),
        quoted(f("BARKOD").asString()),
        number(f("CENA")),
        number(f("STOPA")),
        number(f("STORNO")),
        number(f("IZNOS")),
        number(f("PRODATO")),
    };
    return fields.join(listSeparator());
}

QString writePrometCsv(DataSet& prodato, const DocumentNumbers& brojevi, const QString& path)
{
    QStringList lines;
    lines.reserve(prodato.recordCount());
    for (prodato.first(); !prodato.eof(); prodato.next())
        lines.append(prometCsvLine(prodato, brojevi));
    return writeCsvLines(path, lines);
}

} // namespace kasomir
