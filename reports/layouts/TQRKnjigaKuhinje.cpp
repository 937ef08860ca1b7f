#include "reports/layouts/TQRKnjigaKuhinje.h"

#include "data/TfrmArtMain.h"
#include "reports/layouts/LayoutBands.h"

namespace kasomir {

using namespace report;
using layouts::Column;

namespace {

const char* const lookedUp[] = {"naziv", "jm", "cena", "iznos", "lager"};

} // namespace

TQRKnjigaKuhinje::TQRKnjigaKuhinje(TfrmArtMain& dm, ModalModel* asker)
{
    setDataSet(&dm.KKPrint);
    const QVector<Column> columns = {
        {"rbr", {}, 0, 8, Qt::AlignLeft, "#"},
        {"sifra", "Sifra", 8, 15, Qt::AlignLeft, "sifra"},
        {"naziv", "Naziv", 23, 68},
        {"cena", "Cena", 91, 22, Qt::AlignRight},
        {"jm", "JM", 115, 10},
        {"prodato", "Prodato", 125, 22, Qt::AlignRight, "ukupno", "###,###,##0.000"},
        {"iznos", "Iznos", 147, 23, Qt::AlignRight},
        {"lager", "Lager", 170, 20, Qt::AlignRight},
    };
    layouts::addTitle(*this);
    layouts::addColumnHeader(*this, columns);

    Band& row = layouts::addDetail(*this, columns);
    row.beforePrint = [this, &dm](Band& b) {
        const double ukupno = dm.KKPrint.field(QStringLiteral("ukupno")).asFloat();
        if (ukupno == 0)
            return false;
        for (const char* name : lookedUp)
            b.element(QLatin1String(name)).text.clear();
        kasomir::Query& q = dm.UpitNaziv;
        q.setSql(QStringLiteral("select naziv,jm,cena,lager from artikli where sifra=:sifra"));
        q.setParam(QStringLiteral("sifra"), dm.KKPrint.field(QStringLiteral("sifra")).asString().trimmed());
        q.open();
        if (!q.isEmpty()) {
            const double cena = q.field(QStringLiteral("cena")).asFloat();
            b.element("naziv").text = q.field(QStringLiteral("naziv")).asString().trimmed();
            b.element("jm").text = q.field(QStringLiteral("jm")).asString().trimmed();
            b.element("cena").text = formatNumber(cena, AmountFormat);
            b.element("iznos").text = formatNumber(ukupno * cena, AmountFormat);
            b.element("lager").text = formatNumber(q.field(QStringLiteral("lager")).asFloat(), QuantityFormat);
            ukupno_ += ukupno * cena;
        }
        q.close();
        return true;
    };

    layouts::addSummary(*this, {Element::expression("ukupno", layouts::cellRect(columns[6]),
                                                    [this] { return formatNumber(ukupno_, AmountFormat); },
                                                    Qt::AlignRight)});

    onStart = [this, asker, &row] {
        layouts::closeAsker(asker);
        ukupno_ = 0;
        for (const char* name : lookedUp)
            row.element(QLatin1String(name)).text.clear();
    };
}

} // namespace kasomir
