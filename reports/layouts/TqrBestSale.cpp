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
        {"rbr", "Rbr", 0, 10, Qt::AlignLeft, "#"},
        {"sifra", "Sifra", 10, 17, Qt::AlignLeft, "sifra"},
        {"naziv", "Naziv", 27, 90, Qt::AlignLeft, "naziv"},
        {"kolicina", "Kolicina", 117, 33, Qt::AlignRight, "kolicina", QuantityFormat},
        {"iznos", "Iznos", 150, 40, Qt::AlignRight, "uk_iznos", AmountFormat},
    };
    Band& head = band(BandKind::PageHeader, layouts::RowHeight + 1);
    layouts::addToday(head, clock, false);
    layouts::addPageNumber(head);
    layouts::addTitle(*this);
    layouts::addColumnHeader(*this, columns);

    layouts::addDetail(*this, columns);
    layouts::addSummary(*this, {Element::label("caption", {110, 0, 40, layouts::RowHeight}, "Ukupno:"),
                                Element::sum("ukupno", layouts::cellRect(columns[4]), "uk_iznos", AmountFormat)});

    onStart = [asker] { layouts::closeAsker(asker); };
}

} // namespace kasomir
