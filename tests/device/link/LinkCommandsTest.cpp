/*
 * Checks the single commands outside the receipt steps: which bytes each sends on which device
 * model, and which models send nothing. Commands fall into kinds that differ in what they leave
 * behind, such as an emptied buffer, a started timer, a copy kept for resending or a mark that a
 * reply is awaited. Further tests cover article writes, reports with wrong dates, the decoding of
 * printer errors and setting the clock. A helper runs each request as one event and collects what
 * it wrote, while the link object keeps its state from one request to the next.
 */
#include "LinkFixture.h"

namespace kasomir::test {
namespace {

class CommandsTest : public LinkTest {
protected:
    // The frames one request writes, on whichever link.
    QList<QByteArray> sent(int model, const std::function<void()>& request)
    {
        link.ModelKase = model;
        com.written.clear();
        tcp.written.clear();
        EXPECT_TRUE(event(request));
        // Serial frames come first and TCP frames after them, so a command that wrongly used both
        // links would show up as one frame too many.
        return frames(com) + frames(tcp);
    }
};

TEST_F(CommandsTest, FramesOfEveryCommand)
{
    // The article read of model 2 works from this number and not from its argument: it is passed 7
    // but asks for 300, the next one, sent high byte first as 012c.
    link.stepIndex = 299;
    struct Case {
        const char* name;
        int model;
        std::function<void()> request;
        QList<QByteArray> frames;
    };
    const QString name25 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    // An empty list means that the command does nothing on that model. Numbers in the aa frames go
    // low byte first, so article 0x0107 is 0701 and 300 is 2c01. Report dates are packed as year,
    // month, day in decimal: 5.3.25. is 250305, or 0x03d1c1, sent as c1d10300, and 1.1.00. is 101,
    // or 0x65, because leading zeros vanish.
    const Case cases[] = {
        {"CitanjeFM", 1, [&] { link.CitanjeFM(); }, {bin("aa0111 123456 21 7f 02 0000")}},
        {"CitanjeFM", 5, [&] { link.CitanjeFM(); }, {bin("aa0111 123456 21 7f 02 0000")}},
        {"CitanjeFM", 2, [&] { link.CitanjeFM(); }, {}},
        {"CitanjeFMMirast", 2, [&] { link.CitanjeFMMirast(); }, {bin("aa0211 123456 21 18 00")}},
        {"Info", 4, [&] { link.Info(); }, {hex("5f20000d")}},
        {"PrijavaOperatera", 4, [&] { link.PrijavaOperatera(7); }, {bin("aa0401 123456 21 01 01 07")}},
        {"PrijavaOperatera", 3, [&] { link.PrijavaOperatera(7); },
         {bin("aa0211 123456 21 01 19 01 64 64 0000000000000000000000000000000000 e9 03 05 0e 07")}},
        {"PrijavaOperatera", 1, [&] { link.PrijavaOperatera(7); }, {}},
        {"CitanjeArtiklaMirast", 2, [&] { link.CitanjeArtiklaMirast(); }, {bin("aa0211 123456 21 14 02 0100")}},
        {"CitanjeArtikla", 4, [&] { link.CitanjeArtikla(0x0107); }, {hex("5f8202 0701 0d")}},
        {"CitanjeArtikla", 1, [&] { link.CitanjeArtikla(0x0107); }, {bin("aa0111 123456 21 73 02 0701")}},
        {"CitanjeArtikla", 5, [&] { link.CitanjeArtikla(7); }, {bin("aa0111 123456 21 73 02 0700")}},
        {"CitanjeArtikla", 2, [&] { link.CitanjeArtikla(7); }, {hex("5f8002012c0d")}},
        {"CitanjeArtikla", 3, [&] { link.CitanjeArtikla(7); }, {bin("aa0211 123456 21 14 02 0700")}},
        {"CitajSledeci", 4, [&] { link.CitajSledeci(); }, {hex("5f84000d")}},
        {"IsprazniStampac", 4, [&] { link.IsprazniStampac(1, 300); }, {bin("aa0401 123456 21 0f 04 0100 2c01")}},
        {"IsprazniTotal", 4, [&] { link.IsprazniTotal(); }, {bin("aa0401 123456 21 12 00")}},
        {"CitanjeOperatera", 4, [&] { link.CitanjeOperatera(3); }, {hex("5f9001030d")}},
        {"CitanjeOperatera", 1, [&] { link.CitanjeOperatera(3); }, {bin("aa0111 123456 21 75 01 03")}},
        {"CitanjeOperatera", 2, [&] { link.CitanjeOperatera(3); }, {}},
        {"CitanjeStopa", 4, [&] { link.CitanjeStopa(2); }, {hex("5f70000d")}},
        {"CitanjeStopa", 5, [&] { link.CitanjeStopa(2); }, {bin("aa0111 123456 21 6b 01 02")}},
        {"GetStatus", 4, [&] { link.GetStatus(); }, {bin("aa0401 123456 21 0d 00")}},
        {"GetStatus", 1, [&] { link.GetStatus(); }, {}},
        {"GetFMInfo", 4, [&] { link.GetFMInfo(); }, {bin("aa0401 123456 21 0e 03 070000")}},
        {"GetFMInfo", 3, [&] { link.GetFMInfo(); }, {}},
        {"DatumVreme", 4, [&] { link.DatumVreme(); }, {hex("5f60000d")}},
        {"Izvestaj daily", 4, [&] { link.Izvestaj(0, {}, {}); }, {bin("aa0401 123456 21 08 09 00 00000000 00000000")}},
        {"Izvestaj dates", 4, [&] { link.Izvestaj(2, "1.1.00.", "5.3.25."); },
         {bin("aa0401 123456 21 08 09 02 65000000 c1d10300")}},
        {"Izvestaj dates, a year 0x", 4, [&] { link.Izvestaj(2, "31.12.09.", "31.12.09."); },
         {bin("aa0401 123456 21 08 09 02 5f640100 5f640100")}},
        {"Izvestaj operators", 4, [&] { link.Izvestaj(5, "10", "20"); },
         {bin("aa0401 123456 21 08 09 05 0a000000 14000000")}},
        {"FreeTextBegin", 4, [&] { link.FreeTextBegin(); }, {bin("aa0401 123456 21 07 00")}},
        {"FreeTextEnd", 4, [&] { link.FreeTextEnd(); }, {bin("aa0401 123456 21 06 00")}},
        {"LcdShow line 1", 4, [&] { link.LcdShow(name25, 1); },
         {bin("aa0401 123456 21 1d 15 01 4142434445464748494a4b4c4d4e4f5051525354")}},
        {"LcdShow line 2", 4, [&] { link.LcdShow(name25, 2); }, {bin("aa0401 123456 21 1d 01 02")}},
        {"OtvoriFioku", 4, [&] { link.OtvoriFioku(); }, {bin("aa0401 123456 21 15 02 6400")}},
        {"OtvoriFioku", 1, [&] { link.OtvoriFioku(); }, {bin("aa0111 123456 21 29 00")}},
        {"OtvoriFioku", 2, [&] { link.OtvoriFioku(); }, {}},
        {"OtvoriFioku", 3, [&] { link.OtvoriFioku(); }, {}},
        {"IzlazPrinter", 5, [&] { link.IzlazPrinter(); }, {bin("aa0511 123456 21 1f 00")}},
    };
    for (const Case& c : cases) {
        // Several commands appear more than once, so the model is needed to tell which case
        // failed.
        SCOPED_TRACE(std::string(c.name) + " model " + std::to_string(c.model));
        EXPECT_EQ(sent(c.model, c.request), c.frames);
    }
}

TEST_F(CommandsTest, FreeTextLineIsCutTo32AndSentAfterAPause)
{
    const auto before = clock.totalPausedMs();
    // The text has 33 characters and loses its last one. The length 0x21 is 33 again because one
    // more byte stands in front of the 32 that are kept.
    EXPECT_EQ(sent(4, [&] { link.FreeTextPrint(QStringLiteral("Hvala na poseti! Dodjite nam opet"), 1); }),
              (QList<QByteArray>{bin("aa0401 123456 21 05 21 01"
                                     "4876616c61206e6120706f736574692120446f646a697465206e616d206f7065")}));
    // The pause belongs to the line itself, so printing many lines takes at least 100 ms for each.
    EXPECT_EQ(clock.totalPausedMs() - before, 100);
    EXPECT_EQ(link.stepIndex, 1);
}

// Goes through four kinds of command in turn. Before each one the buffer, counters and copies are
// given values that the command must either change or leave alone, so both outcomes can be seen.
TEST_F(CommandsTest, EachKindLeavesItsOwnState)
{
    // A single command empties the buffer and is watched and kept for resending.
    link.rxFrame[0] = 0xAA;
    link.rxCount = 1;
    link.retryCount = 2;
    sent(1, [&] { link.CitanjeOperatera(3); });
    EXPECT_EQ(link.rxCount, 0);
    EXPECT_EQ(link.awaitingReply, 1);
    EXPECT_EQ(link.retryCount, 0);
    EXPECT_TRUE(link.TimerKasa.enabled());
    // 13 bytes is the whole frame: the ten written out for this request in the table of commands
    // and three more that bin adds. What follows in the saved copy is not compared.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(link.savedCommandFrame.data()), 13), frames(com).at(0));

    // The Mirast text request is kept as text instead.
    link.savedCommandFrame.fill(0);
    sent(2, [&] { link.CitanjeArtikla(1); });
    // Frames beginning with 5f have a copy of their own. The other copy was cleared just before
    // and has to stay zero, or a resend could pick the wrong one.
    EXPECT_EQ(link.lastTextFrame, frames(com).at(0));
    EXPECT_EQ(link.savedCommandFrame, SavedFrame{});

    // A bill-step kind keeps the buffer and its own copy.
    link.TimerKasa.setEnabled(false);
    link.awaitingReply = 0;
    link.rxFrame[0] = 0xAA;
    link.rxCount = 1;
    link.billRetryCount = 3;
    sent(3, [&] { link.CitanjeFMMirast(); });
    // The waiting byte survives, since a reply to a bill step may already be coming in.
    EXPECT_EQ(link.rxCount, 1);
    EXPECT_EQ(link.billRetryCount, 0);
    EXPECT_EQ(link.awaitingReply, 0);
    EXPECT_TRUE(link.TimerKasa.enabled());
    // Byte 7 is the command, here the 18 of CitanjeFMMirast.
    EXPECT_EQ(link.savedBillFrame[7], 0x18);

    // Timer only keeps nothing.
    link.TimerKasa.setEnabled(false);
    link.savedBillFrame.fill(0);
    sent(1, [&] { link.CitanjeFM(); });
    // Still the byte put in for the step before: this kind does not touch the buffer either.
    EXPECT_EQ(link.rxCount, 1);
    EXPECT_TRUE(link.TimerKasa.enabled());
    EXPECT_EQ(link.awaitingReply, 0);
    EXPECT_EQ(link.savedBillFrame, SavedFrame{});
}

TEST_F(CommandsTest, TheDrawerLeavesAWaitingCommandAsItWas)
{
    sent(4, [&] { link.GetStatus(); });
    // A value that a newly watched command would set back to 0, which shows that the drawer does
    // not count as one.
    link.retryCount = 2;
    const SavedFrame saved = link.savedCommandFrame;
    sent(4, [&] { link.OtvoriFioku(); });
    EXPECT_EQ(link.awaitingReply, 1);
    EXPECT_EQ(link.retryCount, 2);
    EXPECT_EQ(link.savedCommandFrame, saved);
    // Long enough for the timer to resend. Had the drawer command replaced the saved frame, the
    // drawer would open a second time and the status would not be asked for again.
    clock.advance(3000);
    EXPECT_EQ(frames(com).last(), bin("aa0401 123456 21 0d 00")) << "the status request is what is resent";
}

TEST_F(CommandsTest, ReportsSetTheirFollowUpsAndTheHourglass)
{
    // The first argument picks the report and with it the follow-up: 0 marks the daily one, 3 the
    // article one. The other mark has to stay clear after the first report.
    sent(4, [&] { link.Izvestaj(0, {}, {}); });
    EXPECT_EQ(link.afterDailyReport, 1);
    EXPECT_EQ(link.afterArticleReport, 0);
    sent(4, [&] { link.Izvestaj(3, "1", "99"); });
    EXPECT_EQ(link.afterArticleReport, 1);
    EXPECT_EQ(windows.log, (QStringList{"cursor.hourglass", "cursor.hourglass"}));
}

TEST_F(CommandsTest, AReportWithABadDateSendsNothing)
{
    // The first date is good and the second, 32 January, does not exist. Both have to be read
    // before anything is written, so one bad date stops the whole report.
    service.expect("TDialog", choose(&TDialog::Button1));
    EXPECT_TRUE(sent(4, [&] { link.Izvestaj(2, "5.3.25.", "32.1.25."); }).isEmpty());
    ASSERT_EQ(shownSinceMark().size(), 1);
    EXPECT_EQ(shownSinceMark()[0].title, "Greska");
    EXPECT_EQ(shownSinceMark()[0].text,
              "Losa vrednost ulaznog parametra! Datum mora biti u formatu kao "
                  + QLocale().toString(QDate(2025, 3, 5), QLocale::ShortFormat));
    EXPECT_EQ(link.awaitingReply, 0);
    // An empty log means that the hourglass was not switched on, so there is none to be taken off
    // after the message.
    EXPECT_TRUE(windows.log.isEmpty());
}

TEST_F(CommandsTest, ArticleWrites)
{
    // Two letters longer than the first name field of model 3: the frame carries 18 letters and a
    // zero, then the remaining S and T (53 54) in a second field filled with zeros.
    const QString name20 = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    struct Case {
        const char* name;
        int model;
        std::function<void()> request;
        QByteArray frame;
    };
    // Thirteen zeros stand for no barcode, sent as seven ff bytes. Model 1 ignores blanks around
    // them, but model 2 compares exactly: with a blank in front the zeros go out as a real
    // barcode. A barcode of 13 digits needs one filler f, in front on model 5 (f8 60) and at the
    // end on model 3 (9f). Model 2 sends the article number high byte first, the other models low
    // byte first.
    const Case cases[] = {
        {"model 1, empty name, no barcode, group 2", 1, [&] { link.UpisArtikla(5, {}, 12.5, 2, " 0000000000000 "); },
         bin("aa0111 123456 21 74 38 0500" + QByteArray(37, 'f').replace("f", "ff") + "ffffffffffffff 02 03 e2040000 00000000")},
        {"model 5, barcode, group 3", 5, [&] { link.UpisArtikla(5, "AB", 1, 3, "8600123456789"); },
         bin("aa0111 123456 21 74 38 0500 4142" + QByteArray(34 * 2, '0') + "ff f860 01 23 45 67 89 03 03 64000000 00000000")},
        {"model 3, name of 20", 3, [&] { link.UpisArtikla(9, name20, 12.34, 1, "8600123456789"); },
         bin("aa0211 123456 21 15 36 0900 4142434445464748494a4b4c4d4e4f505152 00 5354" + QByteArray(16 * 2, '0')
             + "00 00 01 0c000000 22 86 00 12 34 56 78 9f")},
        {"model 4", 4, [&] { link.UpisArtikla(9, "AB", 12.34, 1, {}); },
         bin("aa0401 123456 21 13 30 0900 ffffffffffffff 4142" + QByteArray(30 * 2, '0') + "00 d2040000 01 01")},
        {"model 2, a blank before the no-barcode text", 2, [&] { link.UpisArtikla(0x0102, "AB", 12.34, 1, " 0000000000000"); },
         hex("5f8534 0102 4142" + QByteArray(35 * 2, '0') + "00 d2040000 01 00000000000000 0d")},
        {"model 2, no barcode", 2, [&] { link.UpisArtikla(1, "AB", 1, 0, "0000000000000"); },
         hex("5f8534 0001 4142" + QByteArray(35 * 2, '0') + "00 64000000 00 ffffffffffffff 0d")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that an 0xAA left by the case before cannot pass for a new
        // copy.
        link.savedBillFrame.fill(0);
        const QList<QByteArray> out = sent(c.model, c.request);
        ASSERT_EQ(out.size(), 1);
        EXPECT_EQ(out[0].toHex(' ').toStdString(), c.frame.toHex(' ').toStdString());
        // Models 1, 3 and 5 keep an article write where the bill steps keep theirs, so it replaces
        // the last saved bill frame. Model 2 keeps its text frame instead.
        const bool keptForBill = c.model == 1 || c.model == 3 || c.model == 5;
        EXPECT_EQ(link.savedBillFrame[0], keptForBill ? 0xAA : 0);
        if (c.model == 2) {
            EXPECT_EQ(link.lastTextFrame, c.frame);
        }
    }
}

TEST_F(CommandsTest, ModelTwoRefusesANegativePrice)
{
    service.expect("TDialog", choose(&TDialog::Button1));
    // The article itself is not sent. One short text command goes out in its place, and as it is
    // neither awaited nor watched by the timer, it will not be repeated.
    EXPECT_EQ(sent(2, [&] { link.UpisArtikla(1, "AB", -1, 0, {}); }), (QList<QByteArray>{hex("5f10000d")}));
    ASSERT_EQ(shownSinceMark().size(), 1);
    EXPECT_EQ(shownSinceMark()[0].title, "Greska!!!");
    EXPECT_EQ(shownSinceMark()[0].text, "Greska u podacima");
    EXPECT_EQ(shownSinceMark()[0].buttons, (QStringList{"U redu", "Otkaz"})) << "not the error choice";
    EXPECT_EQ(windows.log, (QStringList{"articles.enable9"}));
    EXPECT_EQ(link.awaitingReply, 0);
    EXPECT_FALSE(link.TimerKasa.enabled());
}

TEST_F(CommandsTest, PrinterErrorText)
{
    // The four bytes form one 32-bit number, highest byte first, and the figure in brackets is the
    // bit. Texts are listed from bit 0 upwards, so 0x01 in the last byte comes before 0x80 in the
    // first, which is bit 31.
    EXPECT_EQ(TForm1::DekodirajGresku(0x80, 0, 0, 0x01),
              "/ Greska u fiskalnoj memoriji(0)/ Prekoracenje u broju razlicitih artikala u bazi artikala(31)");
    EXPECT_EQ(TForm1::DekodirajGresku(0, 0, 0, 0x08), "/ Nema papira u fiskalnom stampacu(3)");
    EXPECT_EQ(TForm1::DekodirajGresku(0, 0, 0x01, 0x00), "/ Pogresna komanda(8)");
    EXPECT_EQ(TForm1::DekodirajGresku(0, 0, 0, 0), "");
    // Two of the texts carry a slash of their own.
    EXPECT_EQ(TForm1::DekodirajGresku(0xFF, 0xFF, 0xFF, 0xFF).count(QLatin1Char('/')), 32 + 2);
}

TEST_F(CommandsTest, PodesiVremeSetsTheLocalClock)
{
    QDateTime set;
    // Catches the time that would be set, so the test does not touch the clock of the machine it
    // runs on.
    link.clockSetter = [&](const QDateTime& when) { set = when; };
    link.PodesiVreme(2025, 3, 5, 14, 7, 30);
    EXPECT_EQ(set, QDateTime(QDate(2025, 3, 5), QTime(14, 7, 30)));
    set = {};
    // 30 February does not exist. The variable was emptied just before, so a date left from the
    // first call cannot hide a wrong one.
    link.PodesiVreme(2025, 2, 30, 14, 7, 30);
    EXPECT_FALSE(set.isValid()) << "an impossible date sets nothing";
}

} // namespace
} // namespace kasomir::test
