#include "reports/layouts/TQRLagerLista.h"

#include "data/TfrmArtMain.h"
#include "reports/layouts/LayoutBands.h"

namespace kasomir {

using namespace report;
using layouts::Column;

namespace {

// "Datum: ", "Vreme: " and "Strana:" at the head of every page.
void stockPageHeader(Report& r, Scheduler& clock)
{
    Band& head = r.band(BandKind::PageHeader, layouts::RowHeight + 1);
    layouts::addToday(head, clock, true);
    layouts::addPageNumber(head);
}

} // namespace

TQRLagerLista::TQRLagerLista(TfrmArtMain& dm, Scheduler& clock)
{
    setDataSet(&dm.QLagerLista);
    const QVector<Column> columns = {
        {"sifra", "SIFRA", 0, 14},
        {"barkod", "BARKOD", 14, 33},
        {"naziv", "NAZIV", 48, 73},
        {"jm", "JM", 121, 10},
        {"cena", "CENA", 131, 27, Qt::AlignRight},
        {"kolicina", "KOLICINA", 158, 32, Qt::AlignRight},
    };
    stockPageHeader(*this, clock);
    layouts::addTitle(*this);
    layouts::addColumnHeader(*this, columns);

    Band& row = band(BandKind::Detail, layouts::RowHeight);
    row.add(Element::field("sifra", layouts::cellRect(columns[0]), "SIFRA"));
    row.add(Element::field("barkod", layouts::cellRect(columns[1]), "BARKOD"));
    row.add(Element::field("naziv", layouts::cellRect(columns[2]), "NAZIV"));
    row.add(Element::field("jm", layouts::cellRect(columns[3]), "JM"));
    row.add(Element::field("cena", layouts::cellRect(columns[4]), "CENA", AmountFormat, Qt::AlignRight));
    row.add(Element::field("kolicina", layouts::cellRect(columns[5]), "LAGER", QuantityFormat, Qt::AlignRight));

    Band& summary = band(BandKind::Summary, layouts::RowHeight + 3);
    summary.add(Element::line("rule", {0, 1, 190, 0}));
    summary.add(Element::label("caption", {100, 2, 40, layouts::RowHeight}, "UKUPNO:")).bold();
    summary.add(Element::sumOf("ukupno", {140, 2, 50, layouts::RowHeight}, [&dm] {
                    return dm.QLagerLista.field(QStringLiteral("CENA")).asFloat()
                           * dm.QLagerLista.field(QStringLiteral("LAGER")).asFloat();
                }, QStringLiteral("###,###,###,###,##0.00")))
        .bold();
}

TQRMinLager::TQRMinLager(TfrmArtMain& dm, Scheduler& clock)
{
    setDataSet(&dm.QMinLager);
    const QVector<Column> columns = {
        {"sifra", "SIFRA", 0, 15},
        {"naziv", "NAZIV", 15, 77},
        {"cena", "CENA", 92, 24, Qt::AlignRight},
        {"kolicina", "KOLICINA", 116, 25, Qt::AlignRight},
        {"minlag", "MIN.KOL.", 141, 24, Qt::AlignRight},
        {"razlika", "RAZLIKA", 165, 25, Qt::AlignRight},
    };
    stockPageHeader(*this, clock);
    layouts::addTitle(*this);
    layouts::addColumnHeader(*this, columns);

    Band& row = band(BandKind::Detail, layouts::RowHeight);
    row.add(Element::field("sifra", layouts::cellRect(columns[0]), "SIFRA"));
    row.add(Element::field("naziv", layouts::cellRect(columns[1]), "NAZIV"));
    row.add(Element::field("cena", layouts::cellRect(columns[2]), "CENA", AmountFormat, Qt::AlignRight));
    row.add(Element::field("kolicina", layouts::cellRect(columns[3]), "LAGER", QuantityFormat, Qt::AlignRight));
    row.add(Element::field("minlag", layouts::cellRect(columns[4]), "MINLAG", QuantityFormat, Qt::AlignRight));
    row.add(Element::expression("razlika", layouts::cellRect(columns[5]), [&dm] {
        return formatNumber(dm.QMinLager.field(QStringLiteral("MINLAG")).asFloat()
                                - dm.QMinLager.field(QStringLiteral("LAGER")).asFloat(),
                            QuantityFormat);
    }, Qt::AlignRight));
}

} // namespace kasomir
