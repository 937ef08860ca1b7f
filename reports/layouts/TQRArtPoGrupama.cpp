#include "reports/layouts/TQRArtPoGrupama.h"

#include "data/TfrmArtMain.h"
#include "reports/layouts/LayoutBands.h"
#include "reports/layouts/TaxRates.h"

namespace kasomir {

using namespace report;
using layouts::Column;

namespace {

// One text column of a look-up by a text code; empty when there is no row.
QString lookUp(TfrmArtMain& dm, const QString& sql, const QString& code)
{
    kasomir::Query& q = dm.UpitNaziv;
    q.setSql(sql);
    q.setParam(QStringLiteral("sifra"), code);
    q.open();
    const QString text = q.isEmpty() ? QString() : q.field(QStringLiteral("Rezultat")).asString().trimmed();
    q.close();
    return text;
}

} // namespace

TQRArtPoGrupama::TQRArtPoGrupama(TfrmArtMain& dm, ModalModel* asker)
{
    setDataSet(&dm.QGrupaArt);
    const QVector<Column> columns = {
        {"sifra", "SIFRA", 0, 17, Qt::AlignLeft, "SIFRA"},
        {"naziv", "NAZIV", 17, 78, Qt::AlignLeft, "NAZIV"},
        {"jm", "JM", 95, 12},
        {"stopa", "STOPA(%)", 107, 23, Qt::AlignRight},
        {"kol", "KOLICINA", 130, 28, Qt::AlignRight, "KOL", QuantityFormat},
        {"suma", "SUMA", 158, 32, Qt::AlignRight, "SUMA", AmountFormat},
    };
    layouts::addPageNumber(band(BandKind::PageHeader, layouts::RowHeight + 1), QStringLiteral("Strana"));
    layouts::addTitle(*this);

    Band& header = band(BandKind::GroupHeader, 2 * layouts::RowHeight + 4);
    header.add(Element::field("sifgrupa", {0, 1, 17, layouts::RowHeight}, "SIFGRUPA")).bold();
    header.add(Element::label("grupa", {17, 1, 120, layouts::RowHeight}, {}));
    layouts::addCaptions(header, columns, layouts::RowHeight + 1.5);
    header.beforePrint = [&dm](Band& b) {
        b.element("grupa").text = lookUp(dm, QStringLiteral("select naziv AS Rezultat from grupa where sifgrupa=:sifra"),
                                         dm.QGrupaArt.field(QStringLiteral("SIFGRUPA")).asString().trimmed());
        return true;
    };

    Band& row = layouts::addDetail(*this, columns);
    row.beforePrint = [&dm](Band& b) {
        const std::optional<double> p = poreskaStopa(dm, dm.QGrupaArt.field(QStringLiteral("STOPA")).asInteger());
        b.element("stopa").text = p ? formatNumber(*p, QStringLiteral("0.00")) : QString();
        b.element("jm").text = lookUp(dm, QStringLiteral("select jm AS Rezultat from artikli where sifra=:sifra"),
                                      dm.QGrupaArt.field(QStringLiteral("SIFRA")).asString().trimmed());
        return true;
    };

    Band& footer = band(BandKind::GroupFooter, layouts::RowHeight + 4);
    footer.add(Element::line("rule", {107, 0.5, 83, 0}));
    footer.add(Element::label("caption", {60, 1, 70, layouts::RowHeight}, "Ukupno za grupu:")).bold();
    footer.add(Element::sum("kol", layouts::cellRect(columns[4], 1), "KOL", QuantityFormat)).bold();
    footer.add(Element::sum("suma", layouts::cellRect(columns[5], 1), "SUMA", AmountFormat)).bold();
    addGroup(QStringLiteral("SIFGRUPA"), &header, &footer);

    onStart = [asker] { layouts::closeAsker(asker); };
}

} // namespace kasomir
