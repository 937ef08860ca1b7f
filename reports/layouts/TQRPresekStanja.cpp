#include "reports/layouts/TQRPresekStanja.h"

#include "data/TfrmArtMain.h"
#include "reports/layouts/LayoutBands.h"

namespace kasomir {

using namespace report;
using layouts::Column;

TQRPresekStanja::TQRPresekStanja(TfrmArtMain& dm, ModalModel* asker)
{
    setDataSet(&dm.QpresekStanja);
    const QVector<Column> columns = {
        {"rbr", "Rrb", 0, 10},
        {"sifra", "Sifra", 10, 17},
        {"naziv", "Naziv", 27, 80},
        {"cena", "Cena", 107, 25, Qt::AlignRight},
        {"kolicina", "Kolicina", 132, 26, Qt::AlignRight},
        {"iznos", "Iznos", 158, 32, Qt::AlignRight},
    };
    layouts::addPageNumber(band(BandKind::PageHeader, layouts::RowHeight + 1));
    layouts::addTitle(*this);
    layouts::addColumnHeader(*this, columns);

    Band& row = band(BandKind::Detail, layouts::RowHeight);
    row.add(Element::rowNumber("rbr", layouts::cellRect(columns[0])));
    row.add(Element::field("sifra", layouts::cellRect(columns[1]), "sifra"));
    row.add(Element::field("naziv", layouts::cellRect(columns[2]), "naziv"));
    row.add(Element::field("cena", layouts::cellRect(columns[3]), "cena", AmountFormat, Qt::AlignRight));
    row.add(Element::field("kolicina", layouts::cellRect(columns[4]), "kolicina", QuantityFormat, Qt::AlignRight));
    row.add(Element::field("iznos", layouts::cellRect(columns[5]), "iznos", AmountFormat, Qt::AlignRight));
    row.beforePrint = [&dm](Band&) { return dm.QpresekStanja.field(QStringLiteral("kolicina")).asFloat() != 0; };

    Band& summary = band(BandKind::Summary, layouts::RowHeight + 3);
    summary.add(Element::line("rule", {0, 1, 190, 0}));
    summary.add(Element::label("caption", {110, 2, 40, layouts::RowHeight}, "Ukupno")).bold();
    summary.add(Element::sum("ukupno", {150, 2, 40, layouts::RowHeight}, "iznos", AmountFormat)).bold();

    onStart = [asker] { layouts::closeAsker(asker); };
}

} // namespace kasomir
