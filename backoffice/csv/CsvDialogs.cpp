/*
 * Asks the user for a CSV file to read or write and completes the chosen name with the default
 * extension.
 */
#include "backoffice/csv/CsvDialogs.h"

#include "dialogs/DialogService.h"

#include <QFileInfo>
#include <QStringList>

namespace kasomir {

namespace {

const QString& systemFilter()
{
    static const QString filter = QStringLiteral("CSV fajlovi (*.csv)|*.csv|Svi fajlovi (*.*)|*.*");
    return filter;
}

QString withDefaultExtension(const QString& path)
{
    if (path.isEmpty())
        return path;
    // A typed "Artikli" becomes "Artikli.CSV", unless a file named just "Artikli" exists, which is
    // then used as it is.
    const QFileInfo info(path);
    if (info.suffix().isEmpty() && !info.exists())
        return path + QStringLiteral(".CSV");
    return path;
}

} // namespace

QString csvFilter()
{
    // Descriptions and patterns alternate, so the even positions give "CSV fajlovi (*.csv);;Svi
    // fajlovi (*.*)".
    const QStringList parts = systemFilter().split(u'|');
    QStringList descriptions;
    for (int i = 0; i < parts.size(); i += 2)
        descriptions << parts[i];
    return descriptions.join(QStringLiteral(";;"));
}

QString chooseCsvToRead(DialogService& service, const QString& proposedName)
{
    return withDefaultExtension(service.openFileName({}, proposedName, csvFilter()));
}

QString chooseCsvToWrite(DialogService& service, const QString& proposedName)
{
    return withDefaultExtension(service.saveFileName({}, proposedName, csvFilter()));
}

} // namespace kasomir
