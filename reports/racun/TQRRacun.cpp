/*
 * Lays out the A4 invoice as report bands, measured in millimetres across a width of 190. The
 * constructor fixes what is the same for every bill: the column header, the row fields and the
 * page footer. The page header, title and summary depend on the bill, so the report's start
 * handler reads a fresh RacunPodaci, clears those three bands, refills them and sets their
 * heights. For each item row a second handler stores the unit and tax rate in jm_ and porez_,
 * which the row's expressions then read.
 */
#include "reports/racun/TQRRacun.h"

#include "data/TfrmArtMain.h"
#include "dialogs/DialogService.h"
#include "reports/engine/ReportViewer.h"

namespace kasomir {

using report::BandKind;
using report::Element;

namespace {

constexpr double kSirina = 190;
// The owner lines are 24 screen units (pixels at 96 per inch) high each.
constexpr double kMmPoJedinici = 25.4 / 96;
// A tall logo is held to this height so that it cannot push the rest of the page down.
constexpr double kNajvisiLogo = 45;
constexpr double kRedKupca = 5.5;
constexpr double kRedPdv = 5;
// Quantities show three decimals, unlike the price and amount columns, which use the engine's
// amount format.
const QString kKolicina = QStringLiteral("##,##0.000");

// The columns of the line header and the line rows: left edge and width.
struct Kolona {
    double levo;
    double sirina;
    Qt::Alignment poravnanje;
};
// Left edge plus width must stay within kSirina: the last column ends at 165 + 25 = 190.
// Neighbours keep a small gap, for example 19 + 70 = 89 before the price at 90, except JM and PDV,
// which meet at 148; there the left and right alignment keeps the texts apart.
constexpr Kolona kSifra{0, 18, Qt::AlignLeft};
constexpr Kolona kNaziv{19, 70, Qt::AlignLeft};
constexpr Kolona kCena{90, 22, Qt::AlignRight};
constexpr Kolona kKolicinaKol{113, 22, Qt::AlignRight};
constexpr Kolona kJm{138, 10, Qt::AlignLeft};
constexpr Kolona kPdv{148, 16, Qt::AlignRight};
constexpr Kolona kIznos{165, 25, Qt::AlignRight};

// Turns a column into the rectangle of one cell, so that header, rows and totals share the same
// edges.
QRectF u(const Kolona& k, double vrh, double visina) { return {k.levo, vrh, k.sirina, visina}; }

} // namespace

// The band members are references into report_, so report_ must stay declared before them in the
// class. The handlers set below capture this, which ties them to this one object; copying is
// deleted in the class.
TQRRacun::TQRRacun(TfrmArtMain& dm, const SetKonfiguracija& settings, const QString& ownerFolder)
    : dm_(dm),
      priprema_(dm, settings, ownerFolder),
      zaglavlje_(report_.band(BandKind::PageHeader, 10)),
      naslov_(report_.band(BandKind::Title, 52)),
      stavka_(report_.band(BandKind::Detail, 5.5)),
      zbir_(report_.band(BandKind::Summary, 60))
{
    report_.title = QStringLiteral("Racun");
    report_.setDataSet(&dm.QRacStStampa);

    report::Band& kolone = report_.band(BandKind::ColumnHeader, 7.5);
    const std::pair<const Kolona*, const char*> natpisi[] = {
        {&kSifra, "Šifra"}, {&kNaziv, "Naziv"}, {&kCena, "Cena"},    {&kKolicinaKol, "Količina"},
        {&kJm, "JM"},       {&kPdv, "PDV(%)"},  {&kIznos, "Iznos"},
    };
    // The literals are UTF-8 bytes because of the Serbian letters, hence fromUtf8. The caption
    // doubles as the element's name.
    for (const auto& [k, tekst] : natpisi)
        kolone.add(Element::label(QString::fromUtf8(tekst), u(*k, 1, 5.5), QString::fromUtf8(tekst), k->poravnanje).bold());
    kolone.add(Element::line(QStringLiteral("crta"), {0, 7, kSirina, 0}));

    stavka_.add(Element::field(QStringLiteral("sifra"), u(kSifra, 0, 5.5), QStringLiteral("sifra")));
    stavka_.add(Element::field(QStringLiteral("naziv"), u(kNaziv, 0, 5.5), QStringLiteral("naziv")));
    stavka_.add(Element::field(QStringLiteral("cena"), u(kCena, 0, 5.5), QStringLiteral("cena"), report::AmountFormat,
                               Qt::AlignRight));
    stavka_.add(Element::field(QStringLiteral("prodato"), u(kKolicinaKol, 0, 5.5), QStringLiteral("prodato"), kKolicina,
                               Qt::AlignRight));
    // jm and porez are not taken from the row's query fields; the lambdas return whatever
    // QRBandStavkaBeforePrint() stored last, so that handler has to run before the row is drawn.
    stavka_.add(Element::expression(QStringLiteral("jm"), u(kJm, 0, 5.5), [this] { return jm_; }));
    stavka_.add(Element::expression(QStringLiteral("porez"), u(kPdv, 0, 5.5), [this] { return porez_; }, Qt::AlignRight));
    stavka_.add(Element::field(QStringLiteral("iznos"), u(kIznos, 0, 5.5), QStringLiteral("iznos"), report::AmountFormat,
                               Qt::AlignRight));
    stavka_.beforePrint = [this](report::Band&) { return QRBandStavkaBeforePrint(); };

    report::Band& podnozje = report_.band(BandKind::PageFooter, 27);
    podnozje.add(Element::line(QStringLiteral("crta"), {0, 0, kSirina, 0}));
    podnozje.add(Element::label(QStringLiteral("napomena"), {0, 1, kSirina, 4.5}, QStringLiteral("Napomena:")).bold().size(8));
    const QString napomene[] = {
        QStringLiteral("Ako nema posebnog ugovora ovaj račun važi kao Ugovor. "),
        QStringLiteral("Račun je radjen na računaru i punovažan je bez potpisa i pečata."),
        QStringLiteral("Za neblagovremeno plaćanje zaračunava se zakonska zatezna kamata. "),
    };
    // Notes start at 5.5 and step by 4.5, so the third ends at 19, above the page number at 21.
    // Another note would need a taller band and a lower page number.
    for (int i = 0; i < 3; ++i)
        podnozje.add(Element::label(QStringLiteral("napomena%1").arg(i + 1), {0, 5.5 + i * 4.5, kSirina, 4.5}, napomene[i])
                         .size(8));
    podnozje.add(Element::label(QStringLiteral("strana"), {160, 21, 15, 5}, QStringLiteral("Strana"), Qt::AlignRight).size(8));
    podnozje.add(Element::pageNumber(QStringLiteral("broj strane"), {176, 21, 14, 5}).size(8));

    report_.onStart = [this] { QuickRepBeforePrint(); };
}

void TQRRacun::prikazi(report::ReportViewer& viewer, DialogService& service)
{
    // This first reading serves only to find errors before the viewer opens. Its data is dropped,
    // because the start handler reads the bill again when the report is generated.
    const PripremaRacuna::Ishod ishod = priprema_.QuickRepBeforePrint();
    if (!ishod.greska.isEmpty()) {
        service.error(ishod.greska);
        return;
    }
    // A bad logo is only a warning, so the preview still follows.
    if (!ishod.greskaLoga.isEmpty())
        service.error(ishod.greskaLoga);
    viewer.preview(report_);
}

void TQRRacun::QuickRepBeforePrint()
{
    // Only the data is used here; the error texts are reported in prikazi().
    const RacunPodaci r = priprema_.QuickRepBeforePrint().podaci;
    zaglavlje(r);
    blokRacuna(r);
    podnozjeStavki(r);
}

void TQRRacun::zaglavlje(const RacunPodaci& r)
{
    // The handler can run more than once on the same report, so without clearing, the elements of
    // the previous run would be printed again.
    zaglavlje_.elements.clear();
    double visina = 0;
    if (!r.logo.isNull()) {
        // Stretched over the full width, as high as its proportions make it.
        visina = std::min(kNajvisiLogo, kSirina * r.logo.height() / std::max(1, r.logo.width()));
        zaglavlje_.add(Element::picture(QStringLiteral("logo"), {0, 0, kSirina, visina}, r.logo));
    }
    if (r.vlasnikVidljiv) {
        // The block height is shared equally among the lines: 72 units for three lines are 19.05
        // mm, so 6.35 each. With no lines the height is 0 and nothing is divided.
        const double red = r.vlasnik.isEmpty() ? 0 : r.visinaVlasnika * kMmPoJedinici / r.vlasnik.size();
        for (int i = 0; i < r.vlasnik.size(); ++i)
            zaglavlje_.add(Element::label(QStringLiteral("vlasnik%1").arg(i + 1), {0, i * red, 120, red}, r.vlasnik[i]).bold());
        // Logo and owner lines both start at the top edge, so the band needs the taller of the
        // two, not their sum.
        visina = std::max(visina, r.visinaVlasnika * kMmPoJedinici);
    }
    zaglavlje_.height = visina + 3;
}

void TQRRacun::blokRacuna(const RacunPodaci& r)
{
    report::Band& b = naslov_;
    b.elements.clear();
    b.add(Element::label(QStringLiteral("racun"), {0, 1, 94, 10}, QStringLiteral("RAČUN    br."), Qt::AlignRight).bold().size(16));
    b.add(Element::label(QStringLiteral("broj dokumenta"), {97, 1, 93, 10}, r.brojDokumenta).bold().size(16));

    constexpr double vrh = 14;
    b.add(Element::label(QStringLiteral("kupac"), {2, vrh + 1.5, 14, 6}, QStringLiteral("Kupac:")));
    for (int i = 0; i < r.kupac.size(); ++i)
        b.add(Element::label(QStringLiteral("naziv kupca"), {17, vrh + 1.5 + i * 6, 83, 6}, r.kupac[i]).bold());
    // At least one name row is counted, since the "Kupac:" caption takes that space even when the
    // name block is empty. One name puts the details at 14 + 1.5 + 6 = 21.5.
    const double podaci = vrh + 1.5 + 6 * std::max<qsizetype>(1, r.kupac.size());
    for (int i = 0; i < r.natpisiKupca.size(); ++i)
        b.add(Element::label(QStringLiteral("natpis kupca%1").arg(i + 1), {2, podaci + i * kRedKupca, 26, kRedKupca},
                             r.natpisiKupca[i])
                  .size(9));
    for (int i = 0; i < r.podaciKupca.size(); ++i)
        b.add(Element::label(QStringLiteral("podatak kupca%1").arg(i + 1), {28, podaci + i * kRedKupca, 72, kRedKupca},
                             r.podaciKupca[i])
                  .size(9));
    // The box is sized by the number of captions. With one name and four captions it ends at 21.5
    // + 22 + 1.5 = 45.
    const double dnoKupca = podaci + kRedKupca * r.natpisiKupca.size() + 1.5;

    const std::pair<QString, QString> desno[] = {
        {QStringLiteral("Broj fiskalnog isečka:"), r.brojIsecka},
        {QStringLiteral("Mesto prometa:"), r.mestoPrometa},
        {QStringLiteral("Datum prometa:"), r.datumPrometa},
        {QStringLiteral("Mesto izdavanja računa:"), r.mestoIzdavanja},
        {QStringLiteral("Datum izdavanja računa:"), r.datumIzdavanja},
    };
    for (int i = 0; i < 5; ++i) {
        b.add(Element::label(desno[i].first, {106, vrh + 1.5 + i * 6, 46, 6}, desno[i].first).size(9));
        b.add(Element::label(desno[i].first + QStringLiteral(" vrednost"), {152, vrh + 1.5 + i * 6, 38, 6}, desno[i].second)
                  .size(9));
    }
    // The right-hand column always has five rows and ends at 47, so the block is never shorter
    // than that, however little is known of the buyer.
    const double dno = std::max(dnoKupca, vrh + 1.5 + 5 * 6 + 1.5);
    // The buyer's box: ruled above and below.
    b.add(Element::line(QStringLiteral("okvir gore"), {0, vrh, 101, 0}));
    b.add(Element::line(QStringLiteral("okvir dole"), {0, dnoKupca, 101, 0}));
    b.height = dno + 4;
}

void TQRRacun::podnozjeStavki(const RacunPodaci& r)
{
    report::Band& b = zbir_;
    b.elements.clear();
    b.add(Element::line(QStringLiteral("crta"), {0, 1, kSirina, 0}));
    b.add(Element::label(QStringLiteral("ukupno natpis"), {100, 2, 64, 6}, QStringLiteral("Ukupan iznos: "), Qt::AlignRight)
              .bold());
    // The report sums the amounts of the printed rows itself; the total is not part of
    // RacunPodaci.
    b.add(Element::sum(QStringLiteral("ukupno"), u(kIznos, 2, 6), QStringLiteral("iznos"), report::AmountFormat).bold());

    // From here y is the running top edge of the next line. Each section moves it down by what it
    // printed, so new sections must advance it too.
    double y = 10;
    for (int i = 0; i < r.pdvNatpisi.size(); ++i, y += kRedPdv) {
        b.add(Element::label(QStringLiteral("pdv natpis%1").arg(i + 1), {90, y, 74, kRedPdv}, r.pdvNatpisi[i], Qt::AlignRight));
        // value(i) gives an empty text when there are fewer amounts than captions, where an index
        // would be out of range.
        b.add(Element::label(QStringLiteral("pdv iznos%1").arg(i + 1), u(kIznos, y, kRedPdv), r.pdvIznosi.value(i),
                             Qt::AlignRight));
    }
    y += 3;
    for (int i = 0; i < r.uplate.size(); ++i, y += kRedPdv) {
        b.add(Element::label(QStringLiteral("uplata%1").arg(i + 1), {100, y, 64, kRedPdv}, r.uplate[i].nacin, Qt::AlignRight));
        b.add(Element::label(QStringLiteral("uplata iznos%1").arg(i + 1), u(kIznos, y, kRedPdv), r.uplate[i].iznos,
                             Qt::AlignRight));
    }
    y += 4;
    for (const auto& [ime, tekst] : {std::pair{QStringLiteral("oslobodjenje"), r.napomenaOslobodjenja},
                                     std::pair{QStringLiteral("valuta"), r.valuta},
                                     std::pair{QStringLiteral("status pdv"), r.statusPdv}}) {
        // An empty note takes no space, so the following ones move up.
        if (tekst.isEmpty())
            continue;
        b.add(Element::label(ime, {0, y, kSirina, 5}, tekst).size(9));
        y += 5;
    }
    y += 8;
    b.add(Element::label(QStringLiteral("primio"), {0, y, 60, 5}, QStringLiteral("Račun primio:")));
    b.add(Element::label(QStringLiteral("mp"), {88, y + 8, 14, 5}, QStringLiteral("M.P."), Qt::AlignHCenter));
    b.add(Element::label(QStringLiteral("odgovorno lice"), {130, y, 60, 5}, QStringLiteral("Odgovorno lice"), Qt::AlignHCenter));
    b.add(Element::line(QStringLiteral("potpis primio1"), {0, y + 13, 60, 0}));
    b.add(Element::line(QStringLiteral("potpis primio2"), {0, y + 21, 60, 0}));
    b.add(Element::line(QStringLiteral("potpis odgovornog"), {130, y + 13, 60, 0}));
    // The lowest line is at y + 21, which leaves 3 mm below it. With four VAT lines, one payment
    // and no notes, y goes 10, 30, 33, 38, 42, 50 and the height is 74.
    b.height = y + 24;
}

bool TQRRacun::QRBandStavkaBeforePrint()
{
    // Reads the row the item query currently stands on, so the handler relies on the report moving
    // that query row by row.
    const Query& q = dm_.QRacStStampa;
    porez_ = priprema_.porez(q.field(QStringLiteral("stopa")).asInteger());
    jm_ = priprema_.jedinicaMere(q.field(QStringLiteral("sifra")).asString());
    // No row is held back: an article or tax group that is not found leaves its cell blank.
    return true;
}

} // namespace kasomir
