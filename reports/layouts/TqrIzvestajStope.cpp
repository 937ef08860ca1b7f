/*
 * Lays out one row per tax group, taking the VAT out of an amount that already contains it. The
 * constructor sets the query, the bands and the callbacks; the figures come later, while the
 * report runs. The row callback fills the group and VAT texts and adds to ukupanPdv_, which the
 * summary prints, so the summary has to be evaluated after the last row.
 */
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
        {"iznos", "IZNOS", 120, 50, Qt::AlignRight, "iznos", AmountFormat},
    };
    layouts::addTitle(*this);
    layouts::addColumnHeader(*this, columns);

    Band& row = layouts::addDetail(*this, columns);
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
        // The amount includes VAT, so the divisor is rate + 100: 120 at 20% gives 120 * 20 / 120 =
        // 20.
        const double pdv = dm.QIzvestajStope.field(QStringLiteral("iznos")).asFloat() * *p / (*p + 100);
        b.element("pdv").text = formatNumber(pdv, AmountFormat);
        ukupanPdv_ += pdv;
        return true;
    };

    layouts::addSummary(*this, {Element::label("caption", layouts::cellRect(columns[0]), "UKUPNO"),
                                Element::expression("pdv", layouts::cellRect(columns[1]),
                                                    [this] { return formatNumber(ukupanPdv_, AmountFormat); },
                                                    Qt::AlignRight),
                                Element::sum("iznos", layouts::cellRect(columns[2]), "iznos", AmountFormat)});

    onStart = [this, asker] {
        layouts::closeAsker(asker);
        // Without this a second run of the same report would add to the first run's total.
        ukupanPdv_ = 0;
    };
}

} // namespace kasomir
