/*
 * Checks the data prepared for an invoice before any page is laid out: VAT, buyer, owner, notes,
 * payments and logo. Each case goes through invoice, which stores a bill, opens the list, clicks
 * the print button and then runs QuickRepBeforePrint on a new PripremaRacuna. The settings and the
 * files in the test folder take effect at that call, so tests change them between invoices.
 * Problems come back in the result, as greska or greskaLoga, beside the data in podaci.
 */
#include "backoffice/racuni/TfrmRacuni.h"
#include "backoffice/racuni/TfrmRate.h"
#include "backoffice/IzborPartnera.h"
#include "reports/racun/MemoLogo.h"
#include "reports/racun/RacunPodaci.h"
#include "settings/SetKonfiguracija.h"
#include "tests/backoffice/racuni/BillFixture.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QImage>

namespace kasomir::test {

namespace {

// Answers with an empty string, so the bills window can be built without a dialog for choosing
// partners.
class NoPicker : public IzborPartnera {
public:
    QString izaberiPartnera() override { return {}; }
};

// Encodes a 40 by 10 picture of one colour in memory; the logo test knows it again by its size and
// by the colour of a pixel.
QByteArray jpeg(const QColor& color)
{
    QImage image(40, 10, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

// The invoice of a bill opened as the bills list's print button opens it.
class RacunPodaciTest : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        settings.putanjaBaza = folder() + QStringLiteral("/");
        owner("Firma doo\nUlica 1\nNovi Sad\n\n");
        // invoice prepares the data itself after the click, so the button has nothing to show
        // here.
        frm.prikaziFakturu = [] {};
    }
    void owner(const QByteArray& text) { testfiles::writeFile(folder() + QStringLiteral("/vlasnik.ini"), text); }
    PripremaRacuna::Ishod invoice(const TestBill& bill)
    {
        // The order matters: PripremaRacuna is given no bill number and depends on what these
        // steps leave in dm.
        store(bill);
        openBills();
        frm.BitBtn1.click();
        return PripremaRacuna(dm, settings, folder()).QuickRepBeforePrint();
    }

    SetKonfiguracija settings;
    NoPicker picker;
    TfrmRate rate{dm};
    TfrmRacuni frm{dm, dialogs, picker, rate};
};

// The VAT each group's amount contains, rounded to two decimals, and the base as the rest:
// the bases first, then the amounts, each right-aligned in ten characters.
TEST_P(RacunPodaciTest, VatPerRateLinesAndTheirPadding)
{
    // Group 2 gets 8%; group 0 stays at 20%. Prices include the tax: 600 x 2 = 1200 holds 1200 x
    // 20 / 120 = 200 and leaves 1000, while 5,40 x 10 = 54 holds 54 x 8 / 108 = 4 and leaves 50.
    setRate(2, 8);
    const RacunPodaci r = invoice({.lines = {{"1", 0, 600, 2}, {"10", 2, 5.4, 10}}}).podaci;
    EXPECT_EQ(r.pdvNatpisi, (QStringList{"Osnovica za PDV (20,00%): ", "Osnovica za PDV (8,00%): ",
                                         "Iznos PDV (20,00%): ", "Iznos PDV (8,00%): "}));
    EXPECT_EQ(r.pdvIznosi, (QStringList{"  1.000,00", "     50,00", "    200,00", "      4,00"}));
}

TEST_P(RacunPodaciTest, VatIsRoundedHalfUpAndTheBaseIsTheRest)
{
    // 10 x 20 / 120 = 1,6667 becomes 1,67, and the base is 10 - 1,67 = 8,33, so the two lines add
    // up to the amount paid.
    const RacunPodaci r = invoice({.lines = {{"1", 0, 10, 1}}}).podaci;
    EXPECT_EQ(r.pdvIznosi, (QStringList{"      8,33", "      1,67"}));
}

TEST_P(RacunPodaciTest, BuyerBlockWithAndWithoutAPartner)
{
    // Without a partner code even the captions are left out. Partner 2 has no account, yet its
    // empty value stays in the list, so that captions and values still pair up by position.
    const struct {
        QVariant sifra;
        QStringList natpisi;
        QStringList podaci;
    } cases[] = {
        {{}, {}, {}},
        {QStringLiteral("1"),
         {"Adresa:", "Mesto:", "PIB:", "Žiro račun:"},
         {"Kneza Milosa 1", "11000 Beograd", "101234569", "160-1234-56"}},
        {QStringLiteral("2"), {"Adresa:", "Mesto:", "PIB:", "Žiro račun:"}, {"Bulevar 5", "21000 Novi Sad", "206543217", ""}},
        // A code no partner has: the captions, no values.
        {QStringLiteral("X9"), {"Adresa:", "Mesto:", "PIB:", "Žiro račun:"}, {}},
    };
    qint32 broj = 0;
    for (const auto& c : cases) {
        const RacunPodaci r =
            invoice({.broj = ++broj, .sifPartner = c.sifra, .nazivKupca = QStringLiteral("  Kupac %1 ").arg(broj)}).podaci;
        // The buyer's name comes from the bill, not from the partner: it is present in the case
        // without a code too, with the outer spaces trimmed.
        EXPECT_EQ(r.kupac, QStringList{QStringLiteral("Kupac %1").arg(broj)}) << broj;
        EXPECT_EQ(r.natpisiKupca, c.natpisi) << broj;
        EXPECT_EQ(r.podaciKupca, c.podaci) << broj;
    }
}

TEST_P(RacunPodaciTest, OwnerFileGivesTheHeaderThePlaceAndTheVatStatus)
{
    // In the full file the third line is the place; it leaves an empty string in the header and
    // moves to the places of issue and of sale. The first line names the firm in the VAT status,
    // where pdv 1 means in the system and 2 means not.
    const struct {
        QByteArray file;
        int pdv;
        QStringList header;
        QString place;
        QString status;
    } cases[] = {
        {"Firma doo\nUlica 1\nNovi Sad\n\n", 1, {"Firma doo", "Ulica 1", ""}, "Novi Sad", "Firma doo je u sistemu PDV"},
        {"Firma doo\nUlica 1\nNovi Sad\n\n", 2, {"Firma doo", "Ulica 1", ""}, "Novi Sad", "Firma doo nije u sistemu PDV"},
        // One line has no line before the last: the header without a place.
        {"Firma doo\n", 2, {"Firma doo"}, "", "Firma doo nije u sistemu PDV"},
    };
    qint32 broj = 0;
    for (const auto& c : cases) {
        owner(c.file);
        settings.pdv = c.pdv;
        const RacunPodaci r = invoice({.broj = ++broj, .datum = QStringLiteral("2026-03-05")}).podaci;
        EXPECT_EQ(r.vlasnik, c.header) << broj;
        // The height is 24 for each header line, the blank one included: 72 for three lines, 24
        // for one.
        EXPECT_EQ(r.visinaVlasnika, 24 * int(c.header.size())) << broj;
        EXPECT_EQ(r.mestoIzdavanja, c.place) << broj;
        EXPECT_EQ(r.mestoPrometa, c.place) << broj;
        EXPECT_EQ(r.statusPdv, c.status) << broj;
        EXPECT_EQ(r.datumPrometa, "5.3.2026.");
    }

    // A missing owner file does not throw out of the preparation; it ends in greska, with the
    // file's name in the text.
    QFile::remove(folder() + QStringLiteral("/vlasnik.ini"));
    EXPECT_TRUE(invoice({.broj = ++broj}).greska.contains("vlasnik.ini"));
}

TEST_P(RacunPodaciTest, TermExemptionAndFiscalNumberLines)
{
    // A term of 0 and a null term both give an empty line, and fiscal number 0 gives empty text
    // instead of a zero. The article number "24 " is trimmed before it goes into the sentence.
    const struct {
        QVariant rok;
        QVariant oslProm;
        QVariant clan;
        qint32 brFisIs;
        QString valuta;
        QString napomena;
        QString isecak;
    } cases[] = {
        {0, QStringLiteral("NE"), {}, 0, "", "Nema", ""},
        {QVariant(), QVariant(), {}, 0, "", "Nema", ""},
        {15, QStringLiteral("DA"), QStringLiteral("24 "), 117, "Valuta plaćanja: 15 dana",
         "Poresko oslobodjenje prema članu 24 zakona o PDV-u", "117"},
    };
    qint32 broj = 0;
    for (const auto& c : cases) {
        const RacunPodaci r =
            invoice({.broj = ++broj, .brFisIs = c.brFisIs, .rok = c.rok, .oslProm = c.oslProm, .clan = c.clan}).podaci;
        EXPECT_EQ(r.valuta, c.valuta) << broj;
        EXPECT_EQ(r.napomenaOslobodjenja, QStringLiteral("Napomena o poreskom oslobodjenju: ") + c.napomena) << broj;
        EXPECT_EQ(r.brojIsecka, c.isecak) << broj;
    }
}

// The payments by kind; the item row's look-ups.
TEST_P(RacunPodaciTest, PaymentsAndItemLookUps)
{
    setRate(2, 8);
    // Kind 5 has no caption, but its payment stays in the list with an empty one, so the amount is
    // not lost.
    const RacunPodaci r = invoice({.brojDok = QStringLiteral(" F-12 "), .payments = {{0, 1000}, {1, 50}, {2, 100}, {5, 1}}})
                              .podaci;
    EXPECT_EQ(r.brojDokumenta, "F-12");
    ASSERT_EQ(r.uplate.size(), 4);
    EXPECT_EQ((QStringList{r.uplate[0].nacin, r.uplate[1].nacin, r.uplate[2].nacin, r.uplate[3].nacin}),
              (QStringList{"Gotovina:", "Ček:", "Kartica:", ""}));
    EXPECT_EQ(r.uplate[0].iznos, "1.000,00");

    // The look-ups work on an object that has prepared no bill. An unknown article or tax group
    // gives empty text, not an error.
    const PripremaRacuna priprema(dm, settings, folder());
    EXPECT_EQ(priprema.jedinicaMere(QStringLiteral("8")), "kg");
    EXPECT_EQ(priprema.jedinicaMere(QStringLiteral("ZZ")), "");
    EXPECT_EQ(priprema.porez(2), "8,00");
    EXPECT_EQ(priprema.porez(9), "");
}

// The letterhead: with "Memorandum" the logo replaces the owner lines, unless it cannot be
// read; without it the blank letterhead is drawn under the owner lines.
TEST_P(RacunPodaciTest, LogoAndOwnerLines)
{
    const QString memo = folder() + QStringLiteral("/memo.jpg");
    const QString prazno = folder() + QStringLiteral("/memo_prazno.jpg");
    testfiles::writeFile(prazno, jpeg(Qt::white));
    qint32 broj = 0;

    // memo.jpg does not exist yet. A missing logo is no error: the owner lines stay and greskaLoga
    // is empty.
    settings.Memo = 1;
    PripremaRacuna::Ishod i = invoice({.broj = ++broj});
    EXPECT_TRUE(i.podaci.logo.isNull());
    EXPECT_TRUE(i.podaci.vlasnikVidljiv);
    EXPECT_TRUE(i.greskaLoga.isEmpty());

    testfiles::writeFile(memo, jpeg(Qt::blue));
    i = invoice({.broj = ++broj});
    ASSERT_FALSE(i.podaci.logo.isNull());
    EXPECT_EQ(i.podaci.logo.size(), QSize(40, 10));
    // JPEG is lossy, so the blue is checked within bounds and not for exact values.
    EXPECT_LT(qRed(i.podaci.logo.pixel(20, 5)), 40);
    EXPECT_GT(qBlue(i.podaci.logo.pixel(20, 5)), 200);
    EXPECT_FALSE(i.podaci.vlasnikVidljiv);

    // A file that exists but cannot be decoded is reported by name, and the owner lines come back
    // in place of the logo.
    testfiles::writeFile(memo, "GIF89a not a jpeg at all");
    i = invoice({.broj = ++broj});
    EXPECT_TRUE(i.podaci.logo.isNull());
    EXPECT_TRUE(i.podaci.vlasnikVidljiv);
    EXPECT_TRUE(i.greskaLoga.contains("memo.jpg")) << i.greskaLoga.toStdString();

    // The unreadable memo.jpg is still in the folder, but without Memo it causes no error, and the
    // image comes from memo_prazno.jpg.
    settings.Memo = 0;
    i = invoice({.broj = ++broj});
    EXPECT_FALSE(i.podaci.logo.isNull());
    EXPECT_TRUE(i.podaci.vlasnikVidljiv);
    EXPECT_TRUE(i.greskaLoga.isEmpty());
}

TEST(MemoLogo, TruncatedJpegIsRefusedWithTheDecodersReason)
{
    QString reason;
    // The first 40 bytes hold only the start of the header and no picture data.
    EXPECT_TRUE(MemoLogo::dekodiraj(jpeg(Qt::red).left(40), &reason).isNull());
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(MemoLogo::dekodiraj({}, &reason).isNull());
}

INSTANTIATE_TEST_SUITE_P(Kinds, RacunPodaciTest, testing::ValuesIn(storeKinds()), kindName);

} // namespace kasomir::test
