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
        {"rbr", "Rbr", 0, 10},
        {"brrac", "Br.rac", 10, 20},
        {"sifra", "Sifra", 30, 15},
        {"naziv", "Naziv", 45, 75},
        {"cena", "Cena", 120, 22, Qt::AlignRight},
        {"kolicina", "Kolicina", 142, 20, Qt::AlignRight},
        {"iznos", "Iznos", 162, 28, Qt::AlignRight},
    };
    layouts::addPageNumber(band(BandKind::PageHeader, layouts::RowHeight + 1));
    layouts::addTitle(*this);
    layouts::addColumnHeader(*this, columns);

    Band& row = band(BandKind::Detail, layouts::RowHeight);
    row.add(Element::rowNumber("rbr", layouts::cellRect(columns[0])));
    row.add(Element::expression("brrac", layouts::cellRect(columns[1]), [this] {
        return brojevi_.find(dm_.QProdato.field(QStringLiteral("BRRAC")).asInteger(),
                             dm_.QProdato.field(QStringLiteral("GODINA")).asInteger());
    }));
    row.add(Element::field("sifra", layouts::cellRect(columns[2]), "SIFRA"));
    row.add(Element::field("naziv", layouts::cellRect(columns[3]), "NAZIV"));
    row.add(Element::field("cena", layouts::cellRect(columns[4]), "CENA", AmountFormat, Qt::AlignRight));
    row.add(Element::field("kolicina", layouts::cellRect(columns[5]), "PRODATO", QStringLiteral("##,##0.000"),
                           Qt::AlignRight));
    row.add(Element::field("iznos", layouts::cellRect(columns[6]), "IZNOS", AmountFormat, Qt::AlignRight));

    Band& summary = band(BandKind::Summary, layouts::RowHeight + 3);
    summary.add(Element::line("rule", {0, 1, 190, 0}));
    summary.add(Element::label("caption", {100, 2, 50, layouts::RowHeight}, "Ukupan promet:")).bold();
    summary.add(Element::sum("ukupno", {150, 2, 40, layouts::RowHeight}, "IZNOS", AmountFormat)).bold();

    onStart = [this, asker] {
        layouts::closeAsker(asker);
        brojevi_.load(dm_, dm_.QProdato);
    };
}

} // namespace kasomir
