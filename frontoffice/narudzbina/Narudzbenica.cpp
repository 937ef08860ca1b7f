/*
 * Builds the ticket's bands once in the constructor, placing the elements in millimetres from
 * shared column rectangles so that the header and the rows line up. The fields are read from the
 * data set given here, which must outlive the ticket and be open on the wanted round when it is
 * shown. zaglavlje() then fills the two title labels left empty here, finding them by name.
 */
#include "frontoffice/narudzbina/Narudzbenica.h"

#include "core/Numbers.h"
#include "data/DataSet.h"
#include "reports/engine/RegionalDate.h"

namespace kasomir {

using report::BandKind;
using report::Element;

namespace {

constexpr double Width = 105;
constexpr double Height = 99;
// The text starts a little inside the paper's edge.
constexpr double Inset = 3;
constexpr double Line = 5;

} // namespace

Narudzbenica::Narudzbenica(Vrsta vrsta, DataSet& data, std::function<QDateTime()> now) : now_(std::move(now))
{
    pageSize = {Width, Height};
    margins = {0, 0, 0, 0};
    setDataSet(&data);
    const bool gost = vrsta == Vrsta::Gost;
    const double right = Width - Inset;

    report::Band& naslov = band(BandKind::Title, 20);
    naslov.add(Element::label("Naslov", {Inset, 1, right - Inset, 7}, {}, Qt::AlignHCenter).bold().size(12));
    naslov.add(Element::label("LblKonobar", {Inset, 9, 60, Line}, {}));
    // The clock is read when the expression is evaluated, not when the ticket is built. The lambda
    // captures this, so the ticket has to stay at its address.
    naslov.add(Element::expression("Datum", {right - 40, 9, 40, Line},
                                  [this] {
                                      const QDateTime t = now_();
                                      return report::regionalDateText(t.date()) + QStringLiteral(" ")
                                             + t.time().toString(QStringLiteral("HH:mm:ss"));
                                  },
                                  Qt::AlignRight));

    // Columns: number, code, name, quantity and, on the guest ticket, the price.
    const double cenaWidth = 18;
    const double kolicinaWidth = gost ? 20 : 24;
    // With the right edge at 102, the guest quantity ends at 82 and leaves 2 mm before the price;
    // on the other tickets it runs to 102.
    const double kolicinaRight = gost ? right - cenaWidth - 2 : right;
    const QRectF rbr{Inset, 0, 8, Line};
    const QRectF sifra{Inset + 8, 0, 12, Line};
    // The name takes what is left and stops 1 mm before the quantity: 82 - 20 - 3 - 21 = 38 mm on
    // the guest ticket, 102 - 24 - 3 - 21 = 54 mm otherwise. The narrower column is why the guest
    // rows use the smaller type.
    const QRectF naziv{Inset + 20, 0, kolicinaRight - kolicinaWidth - Inset - 21, Line};
    const QRectF kolicina{kolicinaRight - kolicinaWidth, 0, kolicinaWidth, Line};
    const QRectF cena{right - cenaWidth, 0, cenaWidth, Line};

    report::Band& head = band(BandKind::ColumnHeader, 6);
    head.add(Element::label("Rbr", rbr, QStringLiteral("Rbr")).bold());
    head.add(Element::label("Artikal", sifra.united(naziv), QStringLiteral("Artikal")).bold());
    head.add(Element::label("Kolicina", kolicina, QStringLiteral("Kolicina"), Qt::AlignRight).bold());
    if (gost)
        head.add(Element::label("Cena", cena, QStringLiteral("Cena"), Qt::AlignRight).bold());
    head.add(Element::line("crta", {Inset, 5.8, right - Inset, 0}));

    report::Band& row = band(BandKind::Detail, Line);
    row.add(Element::rowNumber("rbr", rbr));
    row.add(Element::field("sifra", sifra, QStringLiteral("sifra")));
    row.add(Element::field("naziv", naziv, QStringLiteral("naziv"))).size(gost ? 9 : 10);
    row.add(Element::field("kolicina", kolicina, QStringLiteral("kolicina"), KolicinaFormat, Qt::AlignRight));
    if (gost) {
        row.add(Element::field("cena", cena, QStringLiteral("CENA"), CenaFormat, Qt::AlignRight));
        report::Band& sum = band(BandKind::Summary, 8);
        sum.add(Element::line("crta", {Inset, 1, right - Inset, 0}));
        sum.add(Element::label("LblUkupno", {kolicinaRight - kolicinaWidth, 2, kolicinaWidth, Line}, QStringLiteral("Ukupno :"),
                               Qt::AlignRight)
                    .bold());
        sum.add(Element::sum("Ukupno", {right - cenaWidth, 2, cenaWidth, Line}, QStringLiteral("iznos"), CenaFormat).bold());
    } else {
        // The quantities were summed in the database: an article ordered and cancelled in full
        // in this round comes to 0 up to the last bits of its binary sum.
        row.beforePrint = [&data](report::Band&) {
            // For example 0.1 + 0.2 - 0.3 leaves about 5.6e-17, which is 0 at three decimals, so
            // false is returned and the row is left off; a real remainder of 0.001 is still
            // printed.
            return MyRound(-3, data.field(QStringLiteral("kolicina")).asFloat()) != 0;
        };
    }
}

void Narudzbenica::zaglavlje(const QString& naslov, const QString& konobar)
{
    title = naslov;
    report::Band& t = bandNamed(QStringLiteral("Title"));
    t.element(QStringLiteral("Naslov")).text = naslov;
    t.element(QStringLiteral("LblKonobar")).text = QStringLiteral("Konobar: ") + konobar;
}

} // namespace kasomir
