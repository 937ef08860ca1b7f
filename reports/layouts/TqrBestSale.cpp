#include "reports/layouts/TqrBestSale.h"

#include "data/TfrmArtMain.h"
#include "reports/layouts/LayoutBands.h"

namespace kasomir {

using namespace report;
using layouts::Column;

TqrBestSale::TqrBestSale(TfrmArtMain& dm, Scheduler& clock, ModalModel* asker)
{
    setDataSet(&dm.QueryBestSaled);
    const QVector<Column> columns = {
        {"rbr", "Rbr", 0, 10},
        {"sifra", "Sifra", 10, 17},
        {"naziv", "Naziv", 27, 90},
        {"kolicina", "Kolicina", 117, 33, Qt::AlignRight},
        {"iznos", "Iznos", 150, 40, Qt::AlignRight},
    };
    Band& head = band(BandKind::PageHeader, layouts::RowHeight + 1);
    layouts::addToday(head, clock, false);
    layouts::addPageNumber(head);
    layouts::addTitle(*this);
    layouts::addColumnHeader(*this, columns);

    Band& row = band(BandKind::Detail, layouts::RowHeight);
    row.add(Element::rowNumber("rbr", layouts::cellRect(columns[0])));
    row.add(Element::field("sifra", layouts::cellRect(columns[1]), "sifra"));
    row.add(Element::field("naziv", layouts::cellRect(columns[2]), "naziv"));
    row.add(Element::field("kolicina", layouts::cellRect(columns[3]), "kolicina", QuantityFormat, Qt::AlignRight));
    row.add(Element::field("iznos", layouts::cellRect(columns[4]), "uk_iznos", AmountFormat, Qt::AlignRight));

    Band& summary = band(BandKind::Summary, layouts::RowHeight + 3);
    summary.add(Element::line("rule", {0, 1, 190, 0}));
    summary.add(Element::label("caption", {110, 2, 40, layouts::RowHeight}, "Ukupno:")).bold();
    summary.add(Element::sum("ukupno", layouts::cellRect(columns[4], 2), "uk_iznos", AmountFormat)).bold();

    onStart = [asker] { layouts::closeAsker(asker); };
}

} // namespace kasomir
