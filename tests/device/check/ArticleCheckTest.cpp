/*
 * Runs the article check against mirrors of known rows and compares what it sends, what it asks of
 * the screens and what it leaves in the link and the line. Expected frames mostly come from a
 * second link that is given the request directly, so these tests judge the decision; one test
 * spells the bytes out and so pins the encoding too. The link, mirror and port live through a
 * whole test, so the table loops set the model and the tested fields again for each case and empty
 * the port with takeSent before the next.
 */
#include "CheckFixture.h"

namespace kasomir::test {
namespace {

// The mirror of the decision cases. Code 200 is held twice, at two prices; the row at 5
// holds by its barcode what a line with the code of the row at 10 may carry.
std::vector<MirrorRow> shopRows()
{
    return {
        {"", 5, "8600000000099", "SIR", 400.0, 2},
        {"100", 10, "8600000000017", "MLEKO", 89.99, 2},
        {"", 11, "8600000000024", "HLEB", 50.0, 1},
        {"200", 12, "", "SOK", 120.0, 2},
        {"200", 13, "", "SOK", 125.0, 2},
    };
}

// One past 13, the highest number in shopRows. A row added there with a higher number must move
// this as well.
constexpr qint32 kNextFree = 14;

// The default comparison covers all four fields, so a flag raised beside the expected one also
// fails a case.
struct Flags {
    quint8 newArticle = 0, changed = 0, price = 0, release = 0;
    bool operator==(const Flags&) const = default;
};

Flags flagsOf(const TForm1& link)
{
    // The order must follow the fields of Flags, because the cases fill them by position: {0, 0,
    // 1, 0} means the price flag alone.
    return {link.saleNewArticle, link.saleChangedArticle, link.salePriceChange, link.saleBarcodeRelease};
}

struct Write {
    qint32 number;
    QString naziv;
    double cena;
    qint32 poreskaGrupa;
    QString barkod;
};

enum class Sent { Sale, Write, Nothing };

// One line put to one model, with the outcome expected. The write is read only for Sent::Write,
// and the two saved values only when the changed flag is expected; elsewhere they keep their
// defaults and are not compared.
struct Case {
    const char* name;
    int model;
    racun line;
    Sent sent;
    // The number the line carries after the check, which is 0 after a refusal.
    qint32 sifraKasa;
    Flags flags;
    Write write{};
    QString barkodAfter{};   // the line's barcode after the check; null: unchanged
    QString savedKsifra{};
    QString savedBarkod{};
};

TEST_F(CheckTest, DecisionPerModel)
{
    fill(shopRows());
    const Flags none;
    // The same line can end differently by model. Code 200 at price 125 meets row 12 first, priced
    // 120: model 1 stops there and rewrites it under 12, while model 2 passes it and sells as row
    // 13. For model 4, barcode A-1 on an unknown article becomes 14 padded with spaces to 13
    // characters, but the digits-only 123 stays.
    const Case cases[] = {
        {"1: all equal sells", 1, saleLine("100", "", "MLEKO", 89.99, 2), Sent::Sale, 10, none},
        {"5: the barcode decides when the code matches no row", 5, saleLine("777", "8600000000024", "HLEB", 50, 1),
         Sent::Sale, 11, none},
        {"5: price differs: rewritten under its number with the price flag", 5, saleLine("100", "", "MLEKO", 95, 2),
         Sent::Write, 10, {0, 0, 1, 0}, {10, "MLEKO", 95, 2, "8600000000017"}},
        {"3: price differs: rewritten with the price flag", 3, saleLine("100", "", "MLEKO", 95, 2), Sent::Write, 10,
         {0, 0, 1, 0}, {10, "MLEKO", 95, 2, "8600000000017"}},
        {"1: name differs in letter case: changed article", 1, saleLine(" 100 ", "", "Mleko", 89.99, 2), Sent::Write,
         kNextFree, {0, 1, 0, 0}, {kNextFree, "Mleko", 89.99, 2, "8600000000017"}, {}, "100", "8600000000017"},
        {"5: tax group differs: changed article", 5, saleLine("100", "", "MLEKO", 89.99, 3), Sent::Write, kNextFree,
         {0, 1, 0, 0}, {kNextFree, "MLEKO", 89.99, 3, "8600000000017"}, {}, "100", "8600000000017"},
        {"1: matched by barcode, name differs", 1, saleLine("999", "8600000000024", "HLEB BELI", 50, 1), Sent::Write,
         kNextFree, {0, 1, 0, 0}, {kNextFree, "HLEB BELI", 50, 1, "8600000000024"}, {}, "", "8600000000024"},
        {"3: not in the mirror: new article, empty barcode kept", 3, saleLine("999", "", "KAFA", 300, 2), Sent::Write,
         kNextFree, {1, 0, 0, 0}, {kNextFree, "KAFA", 300, 2, ""}, ""},
        {"1: the first matching row decides", 1, saleLine("200", "", "SOK", 125, 2), Sent::Write, 12, {0, 0, 1, 0},
         {12, "SOK", 125, 2, ""}},
        {"1: a barcode match before a code match decides", 1, saleLine("100", "8600000000099", "MLEKO", 89.99, 2),
         Sent::Write, kNextFree, {0, 1, 0, 0}, {kNextFree, "MLEKO", 89.99, 2, "8600000000099"}, {}, "",
         "8600000000099"},
        {"2: a barcode match that differs is passed for the code match", 2,
         saleLine("100", "8600000000099", "MLEKO", 89.99, 2), Sent::Sale, 10, none},
        {"2: all equal sells", 2, saleLine("100", "", "MLEKO", 89.99, 2), Sent::Sale, 10, none},
        {"2: a row that differs in price is passed", 2, saleLine("200", "", "SOK", 125, 2), Sent::Sale, 13, none},
        {"2: name differs in letter case: refused", 2, saleLine("100", "", "Mleko", 89.99, 2), Sent::Nothing, 0, none},
        {"2: not in the mirror: refused", 2, saleLine("999", "", "KAFA", 300, 2), Sent::Nothing, 0, none},
        {"4: the price is not compared", 4, saleLine("100", "", "MLEKO", 1, 2), Sent::Sale, 10, none},
        {"4: name differs: the old article's barcode is released", 4, saleLine("100", "A-1", "Mleko", 89.99, 2),
         Sent::Write, kNextFree, {0, 0, 0, 1}, {10, "MLEKO", 89.99, 2, "0000000000000"}, "A-1"},
        {"4: not in the mirror: sold under the next free number", 4, saleLine("999", "A-1", "KAFA", 300, 2),
         Sent::Sale, kNextFree, none, {}, "           14"},
        {"4: a digits-only barcode is kept", 4, saleLine("999", "123", "KAFA", 300, 2), Sent::Sale, kNextFree, none,
         {}, "123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use(c.model);
        link.billSending = 0;
        // The flags start raised, so an expected 0 shows that the check clears what an earlier
        // sale left behind.
        link.saleNewArticle = link.saleChangedArticle = link.salePriceChange = link.saleBarcodeRelease = 1;
        screens.log.clear();
        // The check writes into the line it is given, so it gets a copy and the case keeps the
        // original barcode for the comparison below.
        racun line = c.line;
        check.Provera(line);

        EXPECT_EQ(line.sifraKasa, c.sifraKasa);
        EXPECT_EQ(flagsOf(link), c.flags);
        // Null and empty differ here: {} is null and expects the barcode as it was, while "" is
        // not null and expects an empty one.
        EXPECT_EQ(line.barkod, c.barkodAfter.isNull() ? c.line.barkod : c.barkodAfter);
        EXPECT_EQ(link.billSending, c.model == 4 ? 1 : 0);
        // The saved values come from the matched row and not from the line. Code 999 with barcode
        // 8600000000024 matches row 11, whose code is empty, so savedKsifra is expected empty
        // although the line has a code.
        if (c.flags.changed) {
            EXPECT_EQ(link.savedKsifra, c.savedKsifra);
            EXPECT_EQ(link.savedBarkod, c.savedBarkod);
        }
        QByteArray expected;
        if (c.sent == Sent::Sale)
            expected = frameOf([&](TForm1& l) { l.ProdajaArt(line); });
        else if (c.sent == Sent::Write)
            expected = frameOf([&](TForm1& l) {
                l.UpisArtikla(c.write.number, c.write.naziv, c.write.cena, c.write.poreskaGrupa, c.write.barkod);
            });
        const QList<QByteArray> sent = takeSent();
        if (c.sent == Sent::Nothing) {
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_EQ(screens.log, (QStringList{"PovuciStavku", "status: ARTIKAL SE NE NALAZI U BAZI KASE"}));
        } else {
            EXPECT_EQ(sent, QList<QByteArray>{expected});
            EXPECT_TRUE(screens.log.isEmpty());
        }
    }
}

TEST_F(CheckTest, ArticleWritesByteForByte)
{
    struct FrameCase {
        const char* name;
        int model;
        std::vector<MirrorRow> rows;
        racun line;
        QByteArray frame;
    };
    // The fixture's serial number 123456 and sequence 0x21 appear in each frame, so changing
    // either in the fixture changes these bytes. The check bytes and the closing 0x0D are added by
    // bin.
    const FrameCase cases[] = {
        // A barcode with a dash is replaced by the new number, right-aligned in 13 characters.
        {"1: new article 57", 1, {{"1", 56, "", "X", 1, 0}}, saleLine("57", "12-3", "SOK", 120, 2),
         bin("aa0111 123456 21 74 38 3900 534f4b" + QByteArray(33 * 2, '0')
             + "ff ffffffffffff57 02 03 e02e0000 00000000")},
        {"4: barcode release", 4, {{"100", 10, "8600000000017", "MLEKO", 89.99, 2}},
         saleLine("100", "", "MLEKO SVEZE", 89.99, 2),
         bin("aa0401 123456 21 13 30 0a00 ffffffffffffff 4d4c454b4f" + QByteArray(27 * 2, '0') + "00 27230000 02 01")},
        {"3: price rewrite under its number", 3, {{"100", 10, "8600000000017", "MLEKO", 89.99, 2}},
         saleLine("100", "", "MLEKO", 95.5, 2),
         bin("aa0211 123456 21 15 36 0a00 4d4c454b4f" + QByteArray(13 * 2, '0') + "00" + QByteArray(18 * 2, '0')
             + "00 00 02 5f00000032 86 00 00 00 00 01 7f")},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        use(c.model);
        fill(c.rows);
        racun line = c.line;
        check.Provera(line);
        const QList<QByteArray> sent = takeSent();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].toHex(' '), c.frame.toHex(' '));
    }
}

TEST_F(CheckTest, RefusalsSendNothingAndGiveTheScreenBack)
{
    // The texts are compared letter by letter. The two messages for a full mirror differ in one
    // word, Uradite for models 1, 4 and 5 and Uraditi for models 2 and 3, so they can't be merged.
    const QString notSynced = QStringLiteral("Lokalna baza nije sinhronizovana sa bazom u kasi.Uradite citanje iz kase.");
    const QString fullDo = QStringLiteral("Napunili ste bazu artikala. Uradite praznjenje kase!");
    const QString fullMirast = QStringLiteral("Napunili ste bazu artikala. Uraditi praznjenje kase!");
    const QStringList restaurantControls{"restaurant.enable", "poArtiklima.enable", "poTurama.enable"};
    const QStringList takenBack{"PovuciStavku"};
    struct Refusal {
        const char* name;
        int model;
        int rows;
        bool restaurant;
        int vrsta;
        QString tekst;
        QStringList log;
    };
    const Refusal cases[] = {
        {"empty mirror, retail line", 1, 0, false, 200, notSynced, takenBack},
        {"empty mirror, opening of a printer table bill", 4, 0, true, 100, notSynced, restaurantControls},
        {"empty mirror, payment of a printer table bill", 4, 0, true, 300, notSynced, restaurantControls},
        {"model 1 with exactly 4000 rows, a held article", 1, 4000, false, 200, fullDo, takenBack},
        {"model 5 with more rows than the device holds", 5, 12001, false, 200, fullDo, takenBack},
        {"model 3 full, table bill", 3, 3000, true, 200, fullMirast, restaurantControls},
        {"model 2 full", 2, 3000, false, 200, fullMirast, takenBack},
        {"printer full, payment", 4, 60000, true, 300, fullDo, restaurantControls},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        use(c.model, c.restaurant);
        fillNumbered(c.rows);
        screens.log.clear();
        link.billSending = 0;
        link.saleNewArticle = link.saleChangedArticle = link.salePriceChange = link.saleBarcodeRelease = 1;
        // The answer must be queued before the check runs, because the dialog is shown and closed
        // inside Provera.
        expectInformation(c.tekst);
        racun line = c.vrsta == 200 ? saleLine("7", "", "ARTIKAL 7", 10, 1) : billRecord(c.vrsta);
        check.Provera(line);
        service.verify();
        EXPECT_TRUE(takeSent().isEmpty());
        EXPECT_EQ(screens.log, c.log);
        EXPECT_EQ(flagsOf(link), Flags{});
        EXPECT_EQ(link.billSending, 0);
        EXPECT_EQ(line.sifraKasa, 0);
        EXPECT_EQ(dialogs.Dialog.infoMode, 0);
    }
}

TEST_F(CheckTest, ModelTwoRefusesAtTheTableWithTheMessageBox)
{
    use(2, true);
    fill(shopRows());
    link.checkIndex = 1;
    link.StavkeRacuna[0] = billRecord(100);
    link.StavkeRacuna[1] = saleLine("100", "", "MLEKO", 89.99, 2);
    // Only the tax group differs from the row, 3 against 2, which is enough for model 2 to refuse
    // it.
    link.StavkeRacuna[2] = saleLine("100", "", "MLEKO", 89.99, 3);
    link.StavkeRacuna[3] = billRecord(-1);
    service.expect(QStringLiteral("TDialogMain"), ScriptedDialogService::press(&TDialogMain::Button1));
    // The call gets the first line only; the check goes on to the second by itself, and checkIndex
    // stays at 2, the line refused.
    check.Provera(link.StavkeRacuna[1]);
    ASSERT_EQ(service.shown().size(), 1);
    EXPECT_EQ(service.last().title, "Greska");
    EXPECT_EQ(service.last().text, "Artikal sa sa sifrom 100 se ne nalazi u bazi kase!");
    EXPECT_EQ(service.last().buttons, QStringList{"U redu"});
    EXPECT_EQ(screens.log, (QStringList{"restaurant.enable", "poArtiklima.enable", "poTurama.enable"}));
    EXPECT_TRUE(takeSent().isEmpty());
    EXPECT_EQ(link.checkIndex, 2);
    EXPECT_EQ(link.billSending, 0);
}

TEST_F(CheckTest, NextFreeNumber)
{
    struct NumberCase {
        const char* name;
        int model;
        qint32 lastSifra;
        int rows;
        qint32 number;
    };
    const NumberCase cases[] = {
        {"model 1 passes over 704", 1, 703, 3, 705},
        {"model 5 is not held to the device's range", 5, 11999, 2, 12000},
        {"model 4", 4, 41, 2, 42},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        use(c.model);
        std::vector<MirrorRow> rows;
        // The loop fills rows - 1 places and LAST takes the remaining one. With 3 rows the numbers
        // are 1, 2 and 703, so the expected 705 follows from the highest number and not from the
        // count, which would give 4.
        for (int i = 1; i < c.rows; ++i)
            rows.push_back({QString::number(i), i, {}, "A", 1, 0});
        rows.push_back({"LAST", c.lastSifra, {}, "A", 1, 0});
        fill(rows);
        racun line = saleLine("NEW", "", "NOVI", 5, 1);
        check.Provera(line);
        EXPECT_EQ(line.sifraKasa, c.number);
        takeSent();
    }
}

TEST_F(CheckTest, TableBillWhoseLinesAllMatchStartsInTheSameCall)
{
    use(5, true);
    fill(shopRows());
    link.StavkeRacuna[0] = billRecord(100);
    link.StavkeRacuna[1] = saleLine("100", "", "MLEKO", 89.99, 2);
    link.StavkeRacuna[2] = saleLine("", "8600000000024", "HLEB", 50, 1);
    link.StavkeRacuna[3] = billRecord(300);
    link.StavkeRacuna[4] = billRecord(-1);
    link.stepIndex = 0;
    link.checkIndex = 1;
    // One call checks records 1 and 2, stops with checkIndex at the payment record 3 and sends the
    // opening record 0. Neither line needs a write, so no acknowledgement has to come first.
    check.Provera(link.StavkeRacuna[1]);
    const QList<QByteArray> sent = takeSent();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], frameOf([&](TForm1& l) { l.Prijava(link.StavkeRacuna[0]); }));
    EXPECT_EQ(link.checkIndex, 3);
    EXPECT_EQ(link.StavkeRacuna[1].sifraKasa, 10);
    EXPECT_EQ(link.StavkeRacuna[2].sifraKasa, 11);
    EXPECT_EQ(link.billSending, 1);
}

TEST_F(CheckTest, PrinterTableBillOpeningAndPaymentGoOutThroughTheCheck)
{
    use(4, true);
    fill(shopRows());
    link.StavkeRacuna[0] = billRecord(100);
    link.StavkeRacuna[1] = billRecord(300);
    // Each record goes through its own call, and the two frames must leave in that order.
    check.Provera(link.StavkeRacuna[0]);
    check.Provera(link.StavkeRacuna[1]);
    const QList<QByteArray> sent = takeSent();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], frameOf([&](TForm1& l) { l.Prijava(link.StavkeRacuna[0]); }));
    EXPECT_EQ(sent[1], frameOf([&](TForm1& l) { l.Placanje(link.StavkeRacuna[1]); }));
}

} // namespace
} // namespace kasomir::test
