#include "reports/layouts/TqrIzvestajKasiri.h"

#include "data/TfrmArtMain.h"
#include "reports/layouts/LayoutBands.h"

namespace kasomir {

using namespace report;

namespace {

// The operator's name from KONOBARI; empty when there is none.
QString imeKasira(TfrmArtMain& dm, qint32 sifoper)
{
    kasomir::Query& q = dm.UpitNaziv;
    q.setSql(QStringLiteral("select naziv AS Rezultat from konobari where rbr=:rbr"));
    q.setParam(QStringLiteral("rbr"), sifoper);
    q.open();
    const QString ime = q.isEmpty() ? QString() : q.field(QStringLiteral("Rezultat")).asString().trimmed();
    q.close();
    return ime;
}

} // namespace

TqrIzvestajKasiri::TqrIzvestajKasiri(TfrmArtMain& dm, ModalModel* asker, std::function<ReportPeriod()> period)
{
    setDataSet(&dm.QKasiri1);
    layouts::addTitle(*this);

    constexpr double line = 6;
    Band& block = band(BandKind::Detail, 5 * line + 4);
    block.add(Element::label("kasir", {0, 0, 25, line}, "KASIR:")).bold();
    block.add(Element::field("sifoper", {25, 0, 15, line}, "sifoper")).bold();
    block.add(Element::label("ime", {40, 0, 100, line}, {}));
    const char* const captions[] = {"STORNO:", "GOTOVINA:", "CEK:", "KARTICA:"};
    const char* const names[] = {"storno", "gotovina", "cek", "kartica"};
    for (int i = 0; i < 4; ++i) {
        block.add(Element::label(QStringLiteral("h_") + QLatin1String(names[i]), {10, line * (i + 1), 30, line},
                                 QLatin1String(captions[i])));
        block.add(Element::label(QLatin1String(names[i]), {40, line * (i + 1), 40, line}, {}, Qt::AlignRight));
    }
    block.add(Element::line("rule", {0, 5 * line + 2, 190, 0}));
    block.beforePrint = [&dm, period](Band& b) {
        const qint32 sifoper = dm.QKasiri1.field(QStringLiteral("sifoper")).asInteger();
        const ReportPeriod p = period();
        b.element("storno").text = formatNumber(sumaKasira(dm, sifoper, p), AmountFormat);
        b.element("ime").text = imeKasira(dm, sifoper);
        b.element("gotovina").text = formatNumber(sumaKasira(dm, sifoper, p, 0), AmountFormat);
        b.element("cek").text = formatNumber(sumaKasira(dm, sifoper, p, 1), AmountFormat);
        b.element("kartica").text = formatNumber(sumaKasira(dm, sifoper, p, 2), AmountFormat);
        return true;
    };

    onStart = [asker] { layouts::closeAsker(asker); };
}

} // namespace kasomir
