/*
 * Prints one row per record of QProdato and sums IZNOS at the end. The constructor only builds
 * bands and callbacks. When the report starts, the number list is loaded from the same query, and
 * each row then looks up its own number there, so loading has to come first.
 */
#include "reports/layouts/TqrPromet.h"

#include "data/TfrmArtMain.h"
#include "reports/layouts/LayoutBands.h"

namespace kasomir {

using namespace report;
using layouts::Column;

TqrPromet::TqrPromet(TfrmArtMain& dm, ModalModel* asker) : dm_(dm)
{
    setDataSet(&dm.QProdato);
    const QVector<Column> columns = {
        {"rbr", "Rbr", 0, 10, Qt::AlignLeft, "#"},
        {"brrac", "Br.rac", 10, 20},
        {"sifra", "Sifra", 30, 18, Qt::AlignLeft, "SIFRA"},
        {"naziv", "Naziv", 48, 68, Qt::AlignLeft, "NAZIV"},
        {"cena", "Cena", 116, 22, Qt::AlignRight, "CENA", AmountFormat},
        {"kolicina", "Kolicina", 138, 22, Qt::AlignRight, "PRODATO", "##,##0.000"},
        {"iznos", "Iznos", 160, 30, Qt::AlignRight, "IZNOS", AmountFormat},
    };
    layouts::addPageNumber(band(BandKind::PageHeader, layouts::RowHeight + 1));
    layouts::addTitle(*this);
    layouts::addColumnHeader(*this, columns);

    Band& row = layouts::addDetail(*this, columns);
    row.beforePrint = [this](Band& b) {
        // The column names no field; the pair of BRRAC and GODINA finds the text.
        b.element("brrac").text = brojevi_.find(dm_.QProdato.field(QStringLiteral("BRRAC")).asInteger(),
                                                dm_.QProdato.field(QStringLiteral("GODINA")).asInteger());
        return true;
    };
    // The total ends at 150 + 40 = 190, the right edge of the iznos column (160 + 30).
    layouts::addSummary(*this, {Element::label("caption", {100, 0, 50, layouts::RowHeight}, "Ukupan promet:"),
                                Element::sum("ukupno", {150, 0, 40, layouts::RowHeight}, "IZNOS", AmountFormat)});

    onStart = [this, asker] {
        layouts::closeAsker(asker);
        brojevi_.load(dm_, dm_.QProdato);
    };
}

} // namespace kasomir
