/*
 * Collects the texts and figures of one invoice into RacunPodaci before it is printed.
 * QuickRepBeforePrint runs the steps: owner file, logo, buyer, dates and notes, then VAT and
 * payments. The invoice, VAT and payment rows come from queries of the shared dm_, which are not
 * opened here and so have to be open beforehand; partner, town and look-up data come from short
 * queries of its own. An error from the owner file ends the work, while a logo problem is reported
 * beside the finished data.
 */
#include "reports/racun/RacunPodaci.h"

#include "core/DatabaseFolder.h"
#include "core/Numbers.h"
#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "reports/engine/RegionalDate.h"
#include "reports/engine/Report.h"
#include "reports/racun/MemoLogo.h"
#include "settings/SetKonfiguracija.h"
#include "settings/VlasnikFile.h"

namespace kasomir {

namespace {

constexpr int kVisinaReda = 24;
constexpr int kSirinaPdvIznosa = 10;

QString trimmed(const Field& f) { return f.asString().trimmed(); }

// A rate in percent: fixed notation with two decimals.
QString procenat(double p) { return report::formatNumber(p, QStringLiteral("0.00")); }

QString iznos(double value) { return report::formatNumber(value, report::AmountFormat); }

} // namespace

PripremaRacuna::PripremaRacuna(TfrmArtMain& dm, const SetKonfiguracija& settings, QString ownerFolder)
    : dm_(dm), settings_(settings), ownerFolder_(std::move(ownerFolder))
{
}

QVariant PripremaRacuna::pogledaj(const QString& sql, const QString& param, const QVariant& value) const
{
    Query q(dm_.kasadb, sql);
    q.setParam(param, value);
    q.open();
    // No row gives a null QVariant, which the callers turn into an empty text.
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

PripremaRacuna::Ishod PripremaRacuna::QuickRepBeforePrint() const
{
    Ishod ishod;
    RacunPodaci& r = ishod.podaci;
    const VlasnikFile::Ucitano vlasnik = VlasnikFile(ownerFolder_).load();
    // None of the later steps has run yet, so podaci is still blank when greska is set.
    if (!vlasnik.error.isEmpty()) {
        ishod.greska = vlasnik.error;
        return ishod;
    }
    zaglavlje(r, ishod.greskaLoga);

    // The owner's name is the first line and the place of issue the line before the last (the
    // file ends with an empty line); the header holds every line but the last, the place
    // blanked so that it does not print twice. A file of one line has no place.
    const QStringList& l = vlasnik.lines;
    const QString naziv = l.value(0);
    QString mesto;
    if (l.size() >= 2) {
        mesto = l[l.size() - 2];
        // With "Firma", "Ulica 1", "Beograd" and an empty last line, mesto is "Beograd" and three
        // lines remain, the third blank; the height below is then 3 * 24 = 72.
        r.vlasnik = l.mid(0, l.size() - 1);
        r.vlasnik.last().clear();
    } else {
        r.vlasnik = l;
    }
    r.visinaVlasnika = int(r.vlasnik.size()) * kVisinaReda;

    const Query& racun = dm_.QRacStampa;
    r.brojDokumenta = trimmed(racun.field(QStringLiteral("broj_dok")));
    kupac(r);
    r.mestoPrometa = mesto;
    r.mestoIzdavanja = mesto;
    r.datumPrometa = report::regionalDateText(racun.field(QStringLiteral("datum")).asDate());
    r.datumIzdavanja = r.datumPrometa;
    if (const int brfisis = racun.field(QStringLiteral("brfisis")).asInteger(); brfisis != 0)
        r.brojIsecka = QString::number(brfisis);
    r.statusPdv = naziv + (settings_.pdv == 2 ? QStringLiteral(" nije u sistemu PDV") : QStringLiteral(" je u sistemu PDV"));

    // A DataError while reading rok leaves valuta empty, and the invoice goes on.
    try {
        if (const int rok = racun.field(QStringLiteral("rok")).asInteger(); rok != 0)
            r.valuta = QStringLiteral("Valuta plaćanja: %1 dana").arg(rok);
    } catch (const DataError&) {
    }
    r.napomenaOslobodjenja = QStringLiteral("Napomena o poreskom oslobodjenju: ");
    const QString oslobodjenje = trimmed(racun.field(QStringLiteral("oslprom")));
    if (!oslobodjenje.isEmpty() && oslobodjenje != u"NE")
        r.napomenaOslobodjenja += QStringLiteral("Poresko oslobodjenje prema članu %1 zakona o PDV-u")
                                      .arg(trimmed(racun.field(QStringLiteral("clan"))));
    else
        r.napomenaOslobodjenja += QStringLiteral("Nema");

    pdv(r);
    uplate(r);
    return ishod;
}

void PripremaRacuna::zaglavlje(RacunPodaci& r, QString& greskaLoga) const
{
    const QString folder = databaseFolder(settings_.putanjaBaza);
    if (settings_.Memo == 1) {
        const MemoLogo logo = MemoLogo::ucitaj(folder, QLatin1String(MemoLogo::kMemo));
        r.logo = logo.slika;
        // The owner's lines are hidden when the logo loaded, so a missing or unreadable file
        // brings them back; a missing one gives no message, since its greska stays empty.
        r.vlasnikVidljiv = logo.stanje != MemoLogo::Stanje::Ucitan;
        greskaLoga = logo.greska;
    } else {
        r.logo = MemoLogo::ucitaj(folder, QLatin1String(MemoLogo::kPrazno)).slika;
        r.vlasnikVidljiv = true;
    }
}

// Has three outcomes: without a partner code just the name is set; with a code that finds no
// partner the captions come too, but no data; otherwise captions and data are both there. The code
// is compared without regard to case or outer spaces.
void PripremaRacuna::kupac(RacunPodaci& r) const
{
    const Query& racun = dm_.QRacStampa;
    r.kupac = QStringList{trimmed(racun.field(QStringLiteral("nazivkupca")))};
    const QString sifra = trimmed(racun.field(QStringLiteral("sifpartner")));
    if (sifra.isEmpty())
        return;
    r.natpisiKupca = {QStringLiteral("Adresa:"), QStringLiteral("Mesto:"), QStringLiteral("PIB:"),
                      QStringLiteral("Žiro račun:")};
    Query partner(dm_.kasadb, QStringLiteral("SELECT ADRESA, SIFMESTO, PIB, ZIRO FROM PARTNER "
                                             "WHERE UPPER(TRIM(SIFPARTNER))=UPPER(:sifra)"));
    partner.setParam(QStringLiteral("sifra"), sifra);
    partner.open();
    if (partner.isEmpty())
        return;
    QString mesto;
    Query m(dm_.kasadb, QStringLiteral("SELECT PTT, NAZIV FROM MESTO WHERE UPPER(TRIM(SIFMESTO))=UPPER(:sifra)"));
    m.setParam(QStringLiteral("sifra"), trimmed(partner.field(QStringLiteral("SIFMESTO"))));
    m.open();
    if (!m.isEmpty())
        mesto = (trimmed(m.field(QStringLiteral("PTT"))) + u' ' + trimmed(m.field(QStringLiteral("NAZIV")))).trimmed();
    // The same order as natpisiKupca; an unknown town stays as an empty entry, so that PIB and
    // ZIRO keep their places.
    r.podaciKupca = {trimmed(partner.field(QStringLiteral("ADRESA"))), mesto, trimmed(partner.field(QStringLiteral("PIB"))),
                     trimmed(partner.field(QStringLiteral("ZIRO")))};
}

QString PripremaRacuna::jedinicaMere(const QString& sifra) const
{
    return pogledaj(QStringLiteral("SELECT JM AS Rezultat FROM artikli WHERE TRIM(sifra)=:sifra"), QStringLiteral("sifra"),
                    sifra.trimmed())
        .toString()
        .trimmed();
}

QString PripremaRacuna::porez(int stopa) const
{
    const QVariant p =
        pogledaj(QStringLiteral("SELECT IZNOS AS Rezultat FROM PORSTOPE WHERE STOPA=:stopa"), QStringLiteral("stopa"), stopa);
    // A missing rate gives an empty text, a zero rate 0.00.
    return p.isNull() ? QString() : procenat(p.toDouble());
}

// Moves the shared QPDV through its records and leaves it on the last one.
void PripremaRacuna::pdv(RacunPodaci& r) const
{
    Query& q = dm_.QPDV;
    QStringList osnovice, iznosi, natpisiOsnovica, natpisiIznosa;
    for (int i = 1; i <= q.recordCount(); ++i) {
        q.setRecNo(i);
        const double p = q.field(QStringLiteral("porez")).asFloat();
        const double a = q.field(QStringLiteral("iznos")).asFloat();
        // The amount includes VAT: 120 at 20% gives a tax of 120 * 20 / 120 = 20, and the base is
        // the remainder, 100, so the two add up to the amount. A rate of -100 would divide by zero
        // and counts as no tax.
        const double porez = p + 100 == 0 ? 0 : MyRound(-2, a * p / (p + 100));
        natpisiOsnovica << QStringLiteral("Osnovica za PDV (%1%): ").arg(procenat(p));
        natpisiIznosa << QStringLiteral("Iznos PDV (%1%): ").arg(procenat(p));
        // Pads on the left to 10 characters; a longer text is not cut.
        osnovice << iznos(a - porez).rightJustified(kSirinaPdvIznosa);
        iznosi << iznos(porez).rightJustified(kSirinaPdvIznosa);
    }
    // Bases first, then taxes: two rates give base 1, base 2, tax 1, tax 2 in both lists, so one
    // index finds a caption and its amount.
    r.pdvNatpisi = natpisiOsnovica + natpisiIznosa;
    r.pdvIznosi = osnovice + iznosi;
}

void PripremaRacuna::uplate(RacunPodaci& r) const
{
    Query& q = dm_.QRate;
    for (int i = 1; i <= q.recordCount(); ++i) {
        q.setRecNo(i);
        RacunPodaci::Uplata u;
        switch (q.field(QStringLiteral("NACIN")).asInteger()) {
        case 0: u.nacin = QStringLiteral("Gotovina:"); break;
        case 1: u.nacin = QStringLiteral("Ček:"); break;
        case 2: u.nacin = QStringLiteral("Kartica:"); break;
        // Another kind of payment gets no caption, but its amount is still listed.
        default: break;
        }
        u.iznos = iznos(q.field(QStringLiteral("IZNOS")).asFloat());
        r.uplate.append(u);
    }
}

} // namespace kasomir
