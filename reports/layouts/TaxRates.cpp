#include "reports/layouts/TaxRates.h"

#include "data/TfrmArtMain.h"

namespace kasomir {

QString poreskoSlovo(int grupa)
{
    static const char* const letters[] = {"A", "G", "D", "DJ", "E", "I", "J", "K", "L"};
    return QLatin1String(grupa >= 0 && grupa <= 8 ? letters[grupa] : letters[0]);
}

std::optional<double> poreskaStopa(TfrmArtMain& dm, int grupa)
{
    kasomir::Query& q = dm.UpitNaziv;
    q.setSql(QStringLiteral("select iznos AS Rezultat from porstope where stopa=:stopa"));
    q.setParam(QStringLiteral("stopa"), grupa);
    q.open();
    std::optional<double> stopa;
    if (!q.isEmpty())
        stopa = q.field(QStringLiteral("Rezultat")).asFloat();
    q.close();
    return stopa;
}

} // namespace kasomir
