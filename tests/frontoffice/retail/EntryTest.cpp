/*
 * Drives the retail sale window by typed entries and keys, then compares the grid and boxes on the
 * screen, the current record of the link, the receipt in the simulated device and, where a bill is
 * closed, the database. The fixture opens a bill first, so a test begins with an empty receipt and
 * row 1 free. An entry becomes a grid line and a record with the device, and the entry box stays
 * disabled until the device answers. For that reason tests that look at the moment in between use
 * keyDown and then settle, while press and enter also wait for the answer. Lines and payments
 * share the one current record, so it shows the latest step only.
 */
#include "tests/frontoffice/retail/RetailFixture.h"

#include "device/books/AmountText.h"

namespace kasomir::test {
namespace {

using Key = RetailKey;

// Starts each test on an open bill, so the opening record and the device's receipt already exist
// before the first entry.
class EntryTest : public RetailTest {
protected:
    void SetUp() override
    {
        // The base has to run first, because open works on the form, device and database that the
        // fixture provides.
        RetailTest::SetUp();
        open();
    }
};

TEST_F(EntryTest, OpeningResetsTheScreenAndOpensTheReceipt)
{
    EXPECT_EQ(form.sgArtikli.rowCells(0).mid(0, 7),
              (QStringList{"RBr.", "SIFRA", " BARKOD", " ARTIKAL", "  KOLICINA", "      CENA", "    UKUPNO"}));
    EXPECT_EQ(form.sgArtikli.cell(TForm2::RBr, 1), "  1.");
    // Row numbers are written ahead for the whole grid, padded to three places, so a number in
    // that column does not mean the row holds a sale.
    EXPECT_EQ(form.sgArtikli.cell(TForm2::RBr, 999), "999.");
    EXPECT_EQ(form.edtKol.text(), "1,000");
    EXPECT_EQ(form.edtIznos.text(), "0,00");
    EXPECT_EQ(form.lblUkupno.caption(), "0,00");
    EXPECT_EQ(form.BtnPreracunaj.caption(), "Preracunaj kolicinu (/)");
    EXPECT_FALSE(form.lblPonistavanje.visible());
    // Row 0 holds the headings, so the next free row of an empty bill is 1, and the number of
    // lines is this value less one.
    EXPECT_EQ(sales.SledeciRed, 1);
    EXPECT_EQ(sales.BrojRacuna, 1);

    EXPECT_EQ(link.TekucaStavka.vrsta, 100);
    EXPECT_EQ(link.TekucaStavka.operater, 1);
    EXPECT_EQ(link.TekucaStavka.vreme, QDateTime(QDate(2025, 3, 10), QTime(10, 15, 30)));
    // The order in the list is billSending, saleInProgress, ignoreNextAck, endSent,
    // endAcknowledged. The last two must still be 0 here, as the bill has only been opened.
    EXPECT_EQ((QList<int>{link.billSending, link.saleInProgress, link.ignoreNextAck, link.endSent, link.endAcknowledged}),
              (QList<int>{1, 1, 1, 0, 0}));
    ASSERT_TRUE(device->state().receipt.has_value());
    EXPECT_EQ(device->state().receipt->operatorNumber, 1);
}

// How the entry's length chooses the look-up, and what line each path adds.
TEST_F(EntryTest, LookUpByLengthAddsTheLineAndHandsItToTheDevice)
{
    // In 2345678123459 the characters 8 to 12 are 12345, which is 12,345 kg; the five characters
    // kept are 12,34, so 12,340 is sold. The last cell of a line is 1 for the two weighed articles
    // and 0 for the others. The quantity expected from the device is in thousandths, so one piece
    // is 1000.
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
    // Follows the next free row by hand and moves on only after a sale, so a refused entry that
    // still used up a row would shift every later check.
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Beeps are counted over the whole test, so each case compares with the count before its
        // own entry.
        const int beeps = service.beeps();
        const QStringList before = receipt();
        type(c.entry);
        form.keyDown(Key::Enter);
        EXPECT_EQ(form.edtUnos.text(), "");
        EXPECT_EQ(form.edtKol.text(), "1,000");
        // An entry that finds nothing must leave the box enabled at once, as no step went to the
        // device, and after settling the receipt must be the same as before.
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
        // A receipt entry starts with the device's own number for the article and the quantity in
        // thousandths, so this check also covers the mapping from the article code.
        EXPECT_TRUE(receipt().last().startsWith(QStringLiteral("%1:%2:").arg(deviceNumber(c.sifra)).arg(c.quantity)))
            << receipt().join(u' ').toStdString();
        ++row;
    }
    // The five sales add up as 50 + 120 + 0,75 + 1250 + 12340 = 13760,75. With nothing paid yet
    // the change is the same sum with a minus sign.
    EXPECT_EQ(form.lblUkupno.caption(), "13760,75");
    EXPECT_EQ(form.edtPovracaj.text(), "-13760,75");
}

// The screen leaves the barcode cell of HLEB empty, but the record for the device must have one,
// so the article code stands in for it.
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
    // One key press with the text typed before it; an empty text means the key is pressed on an
    // empty entry.
    struct Step {
        const char* typed;
        Key key;
    };
    // The quantity 123456 keeps its first five characters and becomes 12345,000. A second divide
    // key on an empty entry cancels the pending amount, whereas F8 changes only the mode and
    // leaves 100,00 in the amount box.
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
    // The cases share one form and one open bill, so mode, boxes, status and label are put back by
    // hand; otherwise a mode left by one case would decide how the next one starts.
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

// "/" and an amount, then the entry: the quantity comes from an article code only.
TEST_F(EntryTest, AmountSaleByCode)
{
    // The quantity is the amount divided by the price: 100 / 50 gives 2,000 for HLEB. The line is
    // then priced again from that quantity, so its total may differ from the amount typed: 1333
    // pieces at 0,75 make 999,75, not 1000.
    const struct {
        const char* amount;
        const char* entry;
        const char* line;
    } cases[] = {
        {"100", "1", "1||HLEB|     2,000|        50|    100,00|0"},
        // 100 / 85,5 = 1,1696 -> 1,17; the line amount is that of the quantity (model 1 truncates).
        {"100", "3", "3||JOGURT|     1,170|      85,5|    100,03|0"},
        // A barcode is sold in the current quantity; the amount is dropped.
        {"100", "8601234567899", "2|8601234567899|MLEKO 1L|     1,000|       120|    120,00|0"},
        // 1000 / 0,75 = 1333,333: the quantity rule keeps "1333,".
        {"1000", "123456", "123456||KOLAC|  1333,000|      0,75|    999,75|0"},
    };
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        type(c.amount);
        press(Key::KeypadDivide);
        enter(c.entry);
        // Every case here adds a line, so the row can advance without a condition.
        EXPECT_EQ(line(row++), c.line);
        // An amount serves one entry only. Mode, amount and quantity go back to their defaults
        // even when a barcode ignored the amount, so the next article is not sold by a stale
        // amount.
        EXPECT_EQ(form.RezimUnosa, "NORMAL");
        EXPECT_EQ(form.edtIznos.text(), "0,00");
        EXPECT_EQ(form.edtKol.text(), "1,000");
    }
}

// With a price of 0 no quantity can be worked out from the amount, so the entry ends with a status
// text, adds no line and still drops the pending amount.
TEST_F(EntryTest, AmountSaleOfAnArticleWithoutPriceIsRefused)
{
    dm.kasadb.execute("UPDATE artikli SET cena=0 WHERE sifra='1'");
    // The price was changed by a direct statement, so the open data set has to be read again
    // before the look-up can see it.
    dm.artikli.requery();
    type("100");
    press(Key::KeypadDivide);
    enter("1");
    EXPECT_EQ(form.edtStatus.text(), "POGRESAN BROJ");
    EXPECT_EQ(sales.SledeciRed, 1);
    EXPECT_EQ(form.RezimUnosa, "NORMAL");
    EXPECT_EQ(form.edtIznos.text(), "0,00");
}

// Enter on an empty entry is a payment command even while an amount sale is pending; the amount is
// dropped and not taken as the sum paid.
TEST_F(EntryTest, EmptyEntryWithAnAmountPendingClosesTheBill)
{
    enter("1");
    type("100");
    press(Key::KeypadDivide);
    // The message is announced before the key, because it comes up while the entry is being
    // handled.
    service.expectMessage();
    enter("");
    EXPECT_EQ(form.RezimUnosa, "NORMAL");
    EXPECT_EQ(form.edtIznos.text(), "0,00");
    EXPECT_EQ(link.TekucaStavka.vrsta, 300);
    // The payment is the bill's total of 50, not the 100 typed for the amount sale.
    EXPECT_EQ(link.TekucaStavka.iznosPlacanja, 50);
    // The completing cash payment closed the receipt on the device.
    EXPECT_FALSE(device->state().receipt.has_value());
    EXPECT_EQ(device->state().lastReceiptNumber, 1u);
    EXPECT_EQ(stored("SELECT STATUS FROM RACUNI WHERE GODINA=2025 AND BROJ=1").toInt(), 1);
}

// Storno of a line by its number, and of an article by its barcode.
TEST_F(EntryTest, StornoChecksAgainstTheBill)
{
    // Builds a bill of three lines: two HLEB, one HLEB and one MLEKO. The cases below run in order
    // on this bill, and each accepted storno lowers what the later ones may still cancel: HLEB
    // goes from 3 to 1 to 0, MLEKO from 1 to 0.
    type("2");
    press(Key::KeypadMultiply);
    enter("1");
    enter("1");
    enter("8601234567899");
    const struct {
        const char* entry;
        const char* line; // the line added; "" when none
        const char* status;
    } cases[] = {
        // Line 1 holds 2 of the 3 pieces of HLEB.
        {"1", "1||HLEB|    -2,000|        50|   -100,00|0", ""},
        // A cancelling line cannot be cancelled, and only 1 piece is left for line 1.
        {"4", "", "NEMOGUCA ISPRAVKA"},
        {"1", "", "NEMOGUCA ISPRAVKA"},
        {"2", "1||HLEB|    -1,000|        50|    -50,00|0", ""},
        // Beyond the last line: the empty code finds nothing.
        {"9", "", ""},
        {"x", "", "POGRESAN BROJ"},
        {"", "", "POGRESAN BROJ"},
        // Thirteen digits are a barcode, not a line number.
        {"8601234567899", "2|8601234567899|MLEKO 1L|    -1,000|       120|   -120,00|0", ""},
        {"8601234567899", "", "NEMOGUCA ISPRAVKA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Taken before the storno, since an accepted one fills this row and a refused one must
        // leave it untouched, which reads as seven empty cells.
        const int row = sales.SledeciRed;
        press(Key::KeypadMinus);
        EXPECT_EQ(form.RezimUnosa, "PONISTAVANJE");
        EXPECT_TRUE(form.lblPonistavanje.visible());
        enter(c.entry);
        EXPECT_EQ(line(row), QString(c.line).isEmpty() ? "||||||" : c.line);
        EXPECT_EQ(form.edtStatus.text(), c.status);
        // Storno mode covers a single entry, accepted or not, so the minus key is pressed again
        // for each case.
        EXPECT_EQ(form.RezimUnosa, "NORMAL");
        EXPECT_EQ(form.edtKol.text(), "1,000");
        EXPECT_FALSE(form.lblPonistavanje.visible());
    }
    // 100 + 50 + 120 sold, less 100, 50 and 120 cancelled, leaves nothing.
    EXPECT_EQ(form.lblUkupno.caption(), "0,00");
    // The device cancelled what the screen cancelled.
    qint64 sum = 0;
    for (const SimReceiptLine& l : device->state().receipt->lines)
        sum += l.amount;
    EXPECT_EQ(sum, 0);
    // The refused storno that came last wrote no record, so the current one is still the accepted
    // cancellation of MLEKO, with a negative quantity.
    EXPECT_EQ(link.TekucaStavka.storno, 1);
    EXPECT_EQ(link.TekucaStavka.kolicina, -1);
}

TEST_F(EntryTest, ArticleStornoOnABillWithACodeThatIsNoNumber)
{
    enter("8600000000017");
    enter("1");
    press(Key::KeypadMinus);
    enter("2");
    EXPECT_EQ(line(3), "1||HLEB|    -1,000|        50|    -50,00|0");
    press(Key::KeypadMinus);
    enter("8601234567899");
    EXPECT_EQ(form.edtStatus.text(), "POGRESAN BROJ");
    EXPECT_EQ(sales.SledeciRed, 4);
}

// With no line to cancel the key does not enter storno mode: it beeps once, shows a message and
// leaves the mode as it was.
TEST_F(EntryTest, StornoOnAnEmptyBillIsRefusedWithAMessage)
{
    // The handler answers the modal box by clicking its button, so it has to be in place before
    // the key is pressed.
    service.expect("TDialogMain", [](ModalModel& m) {
        auto& box = static_cast<TDialogMain&>(m);
        EXPECT_EQ(box.Naslov.caption(), "PROVERA");
        EXPECT_EQ(box.tekst.text(), "Nije izvrsena promena artikla");
        box.Button1.click();
    });
    form.keyDown(Key::KeypadMinus);
    EXPECT_EQ(form.RezimUnosa, "NORMAL");
    EXPECT_EQ(service.beeps(), 1);
}

// A quantity of 3 is set beforehand to show that a check does not use it up: it is still 3,000
// after three checks. For the weighed article the price of the article is shown, not that of the
// weight in the barcode.
TEST_F(EntryTest, PriceCheckShowsNameAndPriceAndSellsNothing)
{
    type("3");
    press(Key::KeypadMultiply);
    const struct {
        const char* entry;
        const char* title;
        const char* text;
    } cases[] = {{"3", "Provera", "JOGURT ; CENA=85,5"}, {"8601234567899", "PROVERA", "MLEKO 1L ; CENA=120"},
                 {"2345678000017", "PROVERA", "SIR NA MERU ; CENA=1000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        service.expect("TDialogMain", [&c](ModalModel& m) {
            auto& box = static_cast<TDialogMain&>(m);
            EXPECT_EQ(box.Naslov.caption(), c.title);
            EXPECT_EQ(box.tekst.text(), c.text);
            box.Button1.click();
        });
        press(Key::F8);
        enter(c.entry);
        EXPECT_EQ(form.RezimUnosa, "NORMAL");
        EXPECT_FALSE(form.lblProvera.visible());
    }
    EXPECT_EQ(sales.SledeciRed, 1);
    EXPECT_EQ(form.edtKol.text(), "3,000");
    EXPECT_TRUE(receipt().isEmpty());
}

// The article check refuses the line: it is taken off the screen again and the entry given back.
TEST_F(EntryTest, RefusedLineIsTakenBack)
{
    // With the mirror emptied the article check has no entry for HLEB and refuses it; the dialog
    // that follows is simply closed.
    mirror.clear();
    service.expect("TDialog", [](ModalModel& m) { m.close(); });
    enter("1");
    EXPECT_EQ(sales.SledeciRed, 1);
    // The line taken back leaves a 0 in its last cell, unlike a row never used, whose seven cells
    // are all empty.
    EXPECT_EQ(line(1), "||||||0");
    EXPECT_EQ(form.lblUkupno.caption(), "0,00");
    EXPECT_EQ(form.edtPovracaj.text(), "0,00");
    EXPECT_TRUE(form.edtUnos.enabled());
    EXPECT_TRUE(receipt().isEmpty());
}

TEST_F(EntryTest, KeysWaitWhileAStepIsWithTheDevice)
{
    // The device leaves one request unanswered, so the line stays pending and the entry box stays
    // disabled for the rest of the test.
    device->faults().silentRequests = 1;
    enter("1");
    ASSERT_FALSE(form.edtUnos.enabled());
    for (Key k : {Key::Enter, Key::KeypadPlus, Key::F3, Key::F4, Key::F5}) {
        type("2");
        form.keyDown(k);
    }
    form.BtnZbir.click();
    // Only the pending line is on the bill, so the next free row is 2. A key let through would add
    // a line, fill a payment box or replace the current record, which must still be a sale line.
    EXPECT_EQ(sales.SledeciRed, 2);
    EXPECT_EQ(form.edtCek.text(), "0,00");
    EXPECT_EQ(form.edtGotovina.text(), "0,00");
    EXPECT_EQ(link.TekucaStavka.vrsta, 200);
}

// Adds an article priced at 9999999,99, so that a permitted quantity can still give an amount too
// large for the device.
class DeviceRangeTest : public EntryTest {
protected:
    void seed(Database& db) override
    {
        db.execute(QStringLiteral("INSERT INTO artikli (sifra, naziv, cena, stopa, lager) "
                                  "VALUES ('SKUPO', 'SKUPO', 9999999.99, 0, 1)"));
    }
};

// A quantity the entry rules cannot give (a code that landed in the quantity box, the box set
// directly) or a line beyond the device's amount field never reaches the device or the bill.
TEST_F(DeviceRangeTest, QuantityOrAmountBeyondTheDeviceIsRefused)
{
    // The quantity 99999,000 is accepted and 99999,500 is not. The texts 0,1234 and 1234,5 lack
    // the form with three decimals that the quantity key writes. For SKUPO two pieces make
    // 19999999,98 and pass, while 99999 pieces come to almost a million million and are refused.
    const struct {
        const char* kol;
        const char* code;
        bool sold;
    } cases[] = {
        {"8601234567899", "1", false}, {"100000,000", "1", false}, {"99999,500", "1", false},
        {"0,1234", "1", false},        {"1234,5", "1", false},      {"99999,000", "1", true},
        {"99999,000", "SKUPO", false}, {"2,000", "SKUPO", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kol) + " " + c.code);
        // The frame count, row and total are kept to prove that a refusal happens before anything
        // is sent or booked.
        const qsizetype frames = sent().size();
        const int row = sales.SledeciRed;
        const QString total = form.lblUkupno.caption();
        // Writing the box directly goes round the quantity key, which would have cut or refused
        // most of these texts.
        form.edtKol.setText(QString::fromLatin1(c.kol));
        enter(QString::fromLatin1(c.code));
        EXPECT_EQ(form.edtKol.text(), "1,000");
        EXPECT_TRUE(form.edtUnos.enabled());
        if (c.sold) {
            EXPECT_EQ(sales.SledeciRed, row + 1);
            EXPECT_EQ(line(row).section('|', 3, 3).trimmed(), c.kol);
            continue;
        }
        EXPECT_EQ(form.edtStatus.text(), "POGRESAN BROJ");
        EXPECT_EQ(sales.SledeciRed, row);
        EXPECT_EQ(line(row), "||||||");
        EXPECT_EQ(form.lblUkupno.caption(), total);
        EXPECT_EQ(sent().size(), frames);
    }
    // Just the two accepted cases may have reached the device.
    EXPECT_EQ(receipt().size(), 2);
}

TEST_F(EntryTest, BillHoldsAtMost999Lines)
{
    // Moves the next free row past 999 directly instead of selling 999 lines.
    sales.SledeciRed = 1000;
    enter("1");
    EXPECT_EQ(sales.SledeciRed, 1000);
    EXPECT_EQ(form.edtStatus.text(), "RACUN JE POPUNJEN");
    EXPECT_TRUE(form.edtUnos.enabled());
    EXPECT_TRUE(receipt().isEmpty());
}

// The time runs from the first message and a second one does not restart it: after 2000 + 999 ms
// the later text is still shown, and one millisecond more clears it, though it has been there for
// only 1000 ms.
TEST_F(EntryTest, StatusLineEmptiesOnce3000MsAfterItsFirstChange)
{
    type("");
    form.keyDown(Key::KeypadMultiply);
    EXPECT_EQ(form.edtStatus.text(), "Zabranjena operacija!");
    clock.advance(2000);
    type("x");
    form.keyDown(Key::KeypadMultiply);
    EXPECT_EQ(form.edtStatus.text(), "POGRESAN BROJ");
    clock.advance(999);
    EXPECT_EQ(form.edtStatus.text(), "POGRESAN BROJ");
    clock.advance(1);
    EXPECT_EQ(form.edtStatus.text(), "");
    EXPECT_FALSE(form.TimerStatus.enabled());
}

// Twenty characters are typed and the last two are dropped.
TEST_F(EntryTest, EntryTakesAtMost18Characters)
{
    type("12345678901234567890");
    EXPECT_EQ(form.edtUnos.text(), "123456789012345678");
}

} // namespace
} // namespace kasomir::test
