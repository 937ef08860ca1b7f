#include "reports/layouts/TqrIzvestajStope.h"

#include "data/TfrmArtMain.h"
#include "reports/layouts/LayoutBands.h"
#include "reports/layouts/TaxRates.h"

namespace kasomir {

using namespace report;
using layouts::Column;

TqrIzvestajStope::TqrIzvestajStope(TfrmArtMain& dm, ModalModel* asker)
{
    setDataSet(&dm.QIzvestajStope);
    const QVector<Column> columns = {
        {"stopa", "STOPA", 0, 50},
        {"pdv", "PDV", 60, 50, Qt::AlignRight},
        {"iznos", "IZNOS", 120, 50, Qt::AlignRight},
    };
    layouts::addTitle(*this);
    layouts::addColumnHeader(*this, columns);

    Band& row = band(BandKind::Detail, layouts::RowHeight);
    row.add(Element::label("stopa", layouts::cellRect(columns[0]), {}));
    row.add(Element::label("pdv", layouts::cellRect(columns[1]), {}, Qt::AlignRight));
    row.add(Element::field("iznos", layouts::cellRect(columns[2]), "iznos", AmountFormat, Qt::AlignRight));
    row.beforePrint = [this, &dm](Band& b) {
        const int grupa = dm.QIzvestajStope.field(QStringLiteral("stopa")).asInteger();
        const std::optional<double> p = poreskaStopa(dm, grupa);
        if (!p) {
            // A group without a rate: its letter alone, no VAT.
            b.element("stopa").text = poreskoSlovo(grupa);
            b.element("pdv").text.clear();
            return true;
        }
        b.element("stopa").text = poreskoSlovo(grupa) + QStringLiteral(": ") + formatNumber(*p, "##0.00") + u'%';
        const double pdv = dm.QIzvestajStope.field(QStringLiteral("iznos")).asFloat() * *p / (*p + 100);
        b.element("pdv").text = formatNumber(pdv, AmountFormat);
        ukupanPdv_ += pdv;
        return true;
    };

    Band& summary = band(BandKind::Summary, layouts::RowHeight + 3);
    summary.add(Element::line("rule", {0, 1, 190, 0}));
    summary.add(Element::label("caption", layouts::cellRect(columns[0], 2), "UKUPNO")).bold();
    summary.add(Element::expression("pdv", layouts::cellRect(columns[1], 2),
                                    [this] { return formatNumber(ukupanPdv_, AmountFormat); }, Qt::AlignRight))
        .bold();
    summary.add(Element::sum("iznos", layouts::cellRect(columns[2], 2), "iznos", AmountFormat)).bold();

    onStart = [this, asker] {
        layouts::closeAsker(asker);
        ukupanPdv_ = 0;
    };
}

} // namespace kasomir
