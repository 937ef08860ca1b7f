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
        {"sifra", "SIFRA", 0, 14, Qt::AlignLeft, "SIFRA"},
        {"barkod", "BARKOD", 14, 33, Qt::AlignLeft, "BARKOD"},
        {"naziv", "NAZIV", 48, 73, Qt::AlignLeft, "NAZIV"},
        {"jm", "JM", 121, 10, Qt::AlignLeft, "JM"},
        {"cena", "CENA", 131, 27, Qt::AlignRight, "CENA", AmountFormat},
        {"kolicina", "KOLICINA", 158, 32, Qt::AlignRight, "LAGER", QuantityFormat},
    };
    stockPageHeader(*this, clock);
    layouts::addTitle(*this);
    layouts::addColumnHeader(*this, columns);

    layouts::addDetail(*this, columns);
    layouts::addSummary(*this, {Element::label("caption", {100, 0, 40, layouts::RowHeight}, "UKUPNO:"),
                                Element::sumOf("ukupno", {140, 0, 50, layouts::RowHeight}, [&dm] {
                                    return dm.QLagerLista.field(QStringLiteral("CENA")).asFloat()
                                           * dm.QLagerLista.field(QStringLiteral("LAGER")).asFloat();
                                }, QStringLiteral("###,###,###,###,##0.00"))});
}

TQRMinLager::TQRMinLager(TfrmArtMain& dm, Scheduler& clock)
{
    setDataSet(&dm.QMinLager);
    const QVector<Column> columns = {
        {"sifra", "SIFRA", 0, 15, Qt::AlignLeft, "SIFRA"},
        {"naziv", "NAZIV", 15, 77, Qt::AlignLeft, "NAZIV"},
        {"cena", "CENA", 92, 24, Qt::AlignRight, "CENA", AmountFormat},
        {"kolicina", "KOLICINA", 116, 25, Qt::AlignRight, "LAGER", QuantityFormat},
        {"minlag", "MIN.KOL.", 141, 24, Qt::AlignRight, "MINLAG", QuantityFormat},
        {"razlika", "RAZLIKA", 165, 25, Qt::AlignRight},
    };
    stockPageHeader(*this, clock);
    layouts::addTitle(*this);
    layouts::addColumnHeader(*this, columns);

    Band& row = layouts::addDetail(*this, columns);
    row.beforePrint = [&dm](Band& b) {
        b.element("razlika").text = formatNumber(dm.QMinLager.field(QStringLiteral("MINLAG")).asFloat()
                                                     - dm.QMinLager.field(QStringLiteral("LAGER")).asFloat(),
                                                 QuantityFormat);
        return true;
    };
}

} // namespace kasomir
