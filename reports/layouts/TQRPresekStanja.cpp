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
        {"rbr", "Rrb", 0, 10, Qt::AlignLeft, "#"},
        {"sifra", "Sifra", 10, 17, Qt::AlignLeft, "sifra"},
        {"naziv", "Naziv", 27, 80, Qt::AlignLeft, "naziv"},
        {"cena", "Cena", 107, 25, Qt::AlignRight, "cena", AmountFormat},
        {"kolicina", "Kolicina", 132, 26, Qt::AlignRight, "kolicina", QuantityFormat},
        {"iznos", "Iznos", 158, 32, Qt::AlignRight, "iznos", AmountFormat},
    };
    layouts::addPageNumber(band(BandKind::PageHeader, layouts::RowHeight + 1));
    layouts::addTitle(*this);
    layouts::addColumnHeader(*this, columns);

    Band& row = layouts::addDetail(*this, columns);
    row.beforePrint = [&dm](Band&) { return dm.QpresekStanja.field(QStringLiteral("kolicina")).asFloat() != 0; };

    layouts::addSummary(*this, {Element::label("caption", {110, 0, 40, layouts::RowHeight}, "Ukupno"),
                                Element::sum("ukupno", {150, 0, 40, layouts::RowHeight}, "iznos", AmountFormat)});

    onStart = [asker] { layouts::closeAsker(asker); };
}

} // namespace kasomir
