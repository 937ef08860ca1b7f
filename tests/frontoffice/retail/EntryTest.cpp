#include "tests/frontoffice/retail/RetailFixture.h"

#include "device/books/AmountText.h"

namespace kasomir::test {
namespace {

using Key = RetailKey;

class EntryTest : public RetailTest {
protected:
    void SetUp() override
    {
        RetailTest::SetUp();
        open();
    }
};

TEST_F(EntryTest, OpeningResetsTheScreenAndOpensTheReceipt)
{
    EXPECT_EQ(form.sgArtikli.rowCells(0).mid(0, 7),
              (QStringList{"RBr.", "SIFRA", " BARKOD", " ARTIKAL", "  KOLICINA", "      CENA", "    UKUPNO"}));
    EXPECT_EQ(form.sgArtikli.cell(TForm2::RBr, 1), "  1.");
    EXPECT_EQ(form.sgArtikli.cell(TForm2::RBr, 999), "999.");
    EXPECT_EQ(form.edtKol.text(), "1,000");
    EXPECT_EQ(form.edtIznos.text(), "0,00");
    EXPECT_EQ(form.lblUkupno.caption(), "0,00");
    EXPECT_EQ(form.BtnPreracunaj.caption(), "Preracunaj kolicinu (/)");
    EXPECT_FALSE(form.lblPonistavanje.visible());
    EXPECT_EQ(sales.SledeciRed, 1);
    EXPECT_EQ(sales.BrojRacuna, 1);

    EXPECT_EQ(link.TekucaStavka.vrsta, 100);
    EXPECT_EQ(link.TekucaStavka.operater, 1);
    EXPECT_EQ(link.TekucaStavka.vreme, QDateTime(QDate(2025, 3, 10), QTime(10, 15, 30)));
    EXPECT_EQ((QList<int>{link.billSending, link.saleInProgress, link.ignoreNextAck, link.endSent, link.endAcknowledged}),
              (QList<int>{1, 1, 1, 0, 0}));
    ASSERT_TRUE(device->state().receipt.has_value());
    EXPECT_EQ(device->state().receipt->operatorNumber, 1);
}

// How the entry's length chooses the look-up, and what line each path adds.
TEST_F(EntryTest, LookUpByLengthAddsTheLineAndHandsItToTheDevice)
{
    const struct {
        const char* entry;
        const char* line; // cells 1..7; "" when nothing is added
        const char* sifra; // the article sold
        qint64 quantity;
    } cases[] = {
        {"1", "1||HLEB|     1,000|        50|     50,00|0", "1", 1000},
        {"8601234567899", "2|8601234567899|MLEKO 1L|     1,000|       120|    120,00|0", "2", 1000},
        // Six characters that are no barcode: sold by code.
        {"123456", "123456||KOLAC|     1,000|      0,75|      0,75|0", "123456", 1000},
        // Weight barcodes: grams in characters 8 to 12, cut by the quantity rule.
        {"2345678012503", "11|2345678000000|SIR NA MERU|     1,250|      1000|   1250,00|1", "11", 1250},
        {"2345678123459", "11|2345678000000|SIR NA MERU|    12,340|      1000|  12340,00|1", "11", 12340},
        {"23456780x2503", "", "", 0},
        {"999", "", "", 0},
        {"860123456789", "", "", 0},
    };
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const int beeps = service.beeps();
        const QStringList before = receipt();
        type(c.entry);
        form.keyDown(Key::Enter);
        EXPECT_EQ(form.edtUnos.text(), "");
        EXPECT_EQ(form.edtKol.text(), "1,000");
        if (QString(c.line).isEmpty()) {
            EXPECT_EQ(sales.SledeciRed, row);
            EXPECT_TRUE(form.edtUnos.enabled());
            settle();
            EXPECT_EQ(receipt(), before);
            continue;
        }
        EXPECT_EQ(line(row), c.line);
        EXPECT_EQ(service.beeps(), beeps + 1);
        EXPECT_EQ(sales.SledeciRed, row + 1);
        // The line is with the device until it answers.
        EXPECT_FALSE(form.edtUnos.enabled());
        EXPECT_EQ(link.TekucaStavka.vrsta, 200);
        EXPECT_EQ(link.TekucaStavka.iznos, form.sgArtikli.cell(TForm2::Ukupno, row).trimmed().replace(',', '.').toDouble());
        settle();
        EXPECT_TRUE(form.edtUnos.enabled());
        ASSERT_EQ(receipt().size(), before.size() + 1);
        EXPECT_TRUE(receipt().last().startsWith(QStringLiteral("%1:%2:").arg(deviceNumber(c.sifra)).arg(c.quantity)))
            << receipt().join(u' ').toStdString();
        ++row;
    }
    EXPECT_EQ(form.lblUkupno.caption(), "13760,75");
    EXPECT_EQ(form.edtPovracaj.text(), "-13760,75");
}

TEST_F(EntryTest, LineRecordTakesTheCodeAsBarcodeWhenTheArticleHasNone)
{
    enter("1");
    EXPECT_EQ(link.TekucaStavka.sifra, "1");
    EXPECT_EQ(link.TekucaStavka.barkod, "1");
    EXPECT_EQ(link.TekucaStavka.naziv, "HLEB");
    EXPECT_EQ(link.TekucaStavka.storno, 0);
    enter("8601234567899");
    EXPECT_EQ(link.TekucaStavka.barkod, "8601234567899");
    EXPECT_EQ(link.TekucaStavka.cena, 120);
    EXPECT_EQ(link.TekucaStavka.kolicina, 1);
}

// The commands that prepare the next entry, one case per sequence of keys.
TEST_F(EntryTest, KeysThatPrepareTheNextEntry)
{
    struct Step {
        const char* typed;
        Key key;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        const char* mode;
        const char* kol;
        const char* iznos;
        const char* status;
        bool ponistavanje;
        bool provera;
    } cases[] = {
        {"quantity", {{"2,5", Key::KeypadMultiply}}, "NORMAL", "2,500", "0,00", "", false, false},
        {"quantity cut", {{"123456", Key::KeypadMultiply}}, "NORMAL", "12345,000", "0,00", "", false, false},
        {"quantity not a number", {{"x", Key::KeypadMultiply}}, "NORMAL", "1,000", "0,00", "POGRESAN BROJ", false, false},
        {"quantity without entry", {{"", Key::KeypadMultiply}}, "NORMAL", "1,000", "0,00", "Zabranjena operacija!", false,
         false},
        {"amount", {{"100", Key::KeypadDivide}}, "KOLICINA", "1,000", "100,00", "", false, false},
        {"amount not a number", {{"1x", Key::KeypadDivide}}, "KOLICINA", "1,000", "0,00", "POGRESAN BROJ", false, false},
        {"amount dropped", {{"100", Key::KeypadDivide}, {"", Key::KeypadDivide}}, "NORMAL", "1,000", "0,00", "", false,
         false},
        {"check", {{"", Key::F8}}, "PROVERA", "1,000", "0,00", "", false, true},
        {"last mode wins", {{"100", Key::KeypadDivide}, {"", Key::F8}}, "PROVERA", "1,000", "100,00", "", false, true},
        {"keys without a command", {{"", Key::F6}, {"", Key::F7}, {"", Key::F10}}, "NORMAL", "1,000", "0,00", "", false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.RezimUnosa = "NORMAL";
        form.edtKol.setText("1,000");
        form.edtIznos.setText("0,00");
        form.edtStatus.clear();
        form.lblProvera.setVisible(false);
        for (const Step& s : c.steps) {
            type(s.typed);
            press(s.key);
        }
        EXPECT_EQ(form.RezimUnosa, c.mode);
        EXPECT_EQ(form.edtKol.text(), c.kol);
        EXPECT_EQ(form.edtIznos.text(), c.iznos);
        EXPECT_EQ(form.edtStatus.text(), c.status);
        EXPECT_EQ(form.lblPonistavanje.visible(), c.ponistavanje);
        EXPECT_EQ(form.lblProvera.visible(), c.provera);
        // The keypad sign never stays in the entry.
        EXPECT_EQ(form.edtUnos.text(), QString());
    }
}

} // namespace
} // namespace kasomir::test
