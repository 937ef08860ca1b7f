/*
 * Tests what the link does with data read from the printer: tax rates, operators, date and time,
 * and fiscal memory. Each test prepares the simulator, starts one reading in an event, lets it
 * settle, and then checks the database, the clock or the dialogs. ReadButtons stands in for two
 * windows and records their calls in one log, so the order of calls across both can be checked.
 */
#include "tests/device/replies/PrinterFixture.h"

#include "core/SilentAbort.h"

namespace kasomir::test {

namespace {

// The code lists' read buttons and the article window's counter, as the readings leave them.
struct ReadButtons : CodeListsReadButtons, ArticleJobView {
    QStringList log;
    void setOperatorReadEnabled(bool on) override { log << (on ? QStringLiteral("oper+") : QStringLiteral("oper-")); }
    void setTaxRateReadEnabled(bool on) override { log << (on ? QStringLiteral("porez+") : QStringLiteral("porez-")); }
    // An empty text is logged as "count", so clearing the label still leaves a visible entry.
    void setLblCount(const QString& text) override { log << (text.isEmpty() ? QStringLiteral("count") : text); }
    void refreshGrid() override { log << QStringLiteral("grid"); }
};

} // namespace

class PrinterReadings : public PrinterTest {
protected:
    void SetUp() override
    {
        PrinterTest::SetUp();
        // The link gets the plain address of a fixture member, and the same object serves both
        // interfaces.
        link.windows.codeListsRead = &buttons;
        link.windows.articleJobs = &buttons;
    }
    ReadButtons buttons;
};

// Rates in hundredths of a percent; 10000 and above (0xFFFF on the wire) mean no rate.
TEST_P(PrinterReadings, TaxRatesFillPorstope)
{
    // 1800 is stored as 18 and 9999 as 99.99, the highest rate still accepted; 10000 is the first
    // value stored as 0. The -1 entries are 0xFFFF in 16 bits and also give 0, so all nine rows
    // exist.
    device->state().taxRates = {1800, 10000, 9999, 0, -1, -1, -1, -1, -1};
    stored("DELETE FROM PORSTOPE");
    runEvent([this] { link.CitanjeStopa(0); });
    settle();
    EXPECT_EQ(rows("SELECT STOPA, IZNOS FROM PORSTOPE ORDER BY STOPA"),
              (QStringList{"0|18", "1|0", "2|99.99", "3|0", "4|0", "5|0", "6|0", "7|0", "8|0"}));
    EXPECT_EQ(buttons.log, QStringList{"porez+"});
    EXPECT_EQ(link.rxCount, 0);
}

// Operators 1 to 64 are read one by one; an empty slot inserts no row but the reading goes on.
TEST_P(PrinterReadings, OperatorsAreReadToTheLast)
{
    device->state().operators.clear();
    device->state().operators[1] = {QByteArrayLiteral("PERA"), 1};
    // The explicit length 14 keeps the zero byte and what follows it in the name; the stored name
    // must end before that byte, at ABCDEFGHIJ.
    device->state().operators[2] = {QByteArray("ABCDEFGHIJ\0KLM", 14), 2};
    device->state().operators[64] = {QByteArray(30, 'Z'), 64};
    stored("DELETE FROM KONOBARI");
    runEvent([this] { link.CitanjeOperatera(1); });
    // The time allowed grows with the number of requests, 500 for each of the 64 operators.
    settle(64 * 500);
    EXPECT_EQ(sent().size(), 64);
    EXPECT_EQ(rows("SELECT RBR, SIFKONOB, NAZIV, ADMIN FROM KONOBARI ORDER BY RBR"),
              (QStringList{"1|1|PERA|1", "2|2|ABCDEFGHIJ|0", "64|64|" + QString(30, u'Z') + "|0"}));
    // Disabled while the next one is read; the last leaves the button enabled.
    EXPECT_EQ(buttons.log.count(QStringLiteral("oper-")), 63);
    EXPECT_EQ(buttons.log.last(), QStringLiteral("oper+"));
    EXPECT_EQ(link.awaitingReply, 0);
}

// A row the operator rules refuse stops the reading, and the table is not left in editing.
TEST_P(PrinterReadings, RefusedOperatorStopsTheReading)
{
    // Row 1 stays in the table, so the reading is refused at its first operator and only one
    // request goes out.
    stored("DELETE FROM KONOBARI WHERE RBR<>1");
    service.expectMessage();
    runEvent([this] { link.CitanjeOperatera(1); });
    settle();
    EXPECT_EQ(sent(), QList<int>{0x90});
    EXPECT_FALSE(dm.konobari.editing());
    EXPECT_EQ(buttons.log, QStringList{"oper+"});
}

TEST_P(PrinterReadings, RefusedTextRequestIsExplained)
{
    struct Case {
        quint8 code;
        QString tekst;
    };
    // Code 12 has a text of its own, while 99 falls back to the general one. The refusal is set
    // again in each pass, before the request that it answers.
    for (const Case& c : {Case{12, "Mora da bude uradjen dnevni izvestaj."},
                          Case{99, "Stampac trenutno nije u mogucnosti da izvrsi zadatu operaciju."}}) {
        device->faults().refusal = {1, c.code, 0};
        expectInformation(QStringLiteral("Obavestenje!"), c.tekst);
        runEvent([this] { link.DatumVreme(); });
        settle();
        service.verify();
        EXPECT_EQ(link.rxCount, 0);
        // The box is shared by both passes, so its information mode must be reset once it closes.
        EXPECT_EQ(link.dialogs.Dialog.infoMode, 0);
    }
    EXPECT_EQ(buttons.log, (QStringList{"count", "count"}));
    EXPECT_EQ(windows.log.count(QStringLiteral("articles.enable10")), 2);
}

// The printer's clock sets the computer's.
TEST_P(PrinterReadings, DateAndTimeSetTheComputerClock)
{
    QDateTime set;
    // The lambda only stores the time in a local variable, so the test does not change the real
    // clock. The variable starts out invalid, and the comparison fails if the setter is not
    // called.
    link.clockSetter = [&set](const QDateTime& when) { set = when; };
    clock.setCurrentDateTime(QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9)));
    runEvent([this] { link.DatumVreme(); });
    settle();
    EXPECT_EQ(set, QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(windows.log.count(QStringLiteral("articles.enable10")), 1);
}

// Of 3000 daily reports, fewer than 51 left are reported.
TEST_P(PrinterReadings, FiscalMemoryWarnsOfTheLastDailyReports)
{
    struct Case {
        int used;
        QString tekst;
    };
    // 3000 - 2950 leaves 50 and warns, while 2949 leaves 51 and stays silent. 3010 gives -10,
    // which is shown as it is, not cut to zero.
    for (const Case& c : {Case{2950, "Broj preostalih dnevnih izvestaja je 50!"}, Case{2949, {}},
                          Case{3010, "Broj preostalih dnevnih izvestaja je -10!"}}) {
        SCOPED_TRACE(c.used);
        device->state().dailyReports = c.used;
        if (!c.tekst.isEmpty())
            service.expect(QStringLiteral("TDialogMain"), [&c](ModalModel& m) {
                auto& box = static_cast<TDialogMain&>(m);
                EXPECT_EQ(box.Naslov.caption(), QStringLiteral("INFORMACIJA"));
                EXPECT_EQ(box.tekst.text(), c.tekst);
                box.close();
            });
        // The beep counter runs on across the cases, so only the difference is compared.
        const int beeps = service.beeps();
        runEvent([this] { link.GetFMInfo(); });
        settle();
        service.verify();
        EXPECT_EQ(service.beeps() - beeps, c.tekst.isEmpty() ? 0 : 1);
        EXPECT_FALSE(link.TimerKasa.enabled());
    }
}

// One int and two database kinds give two runs of each test, named Mdb and Dbf.
INSTANTIATE_TEST_SUITE_P(FiscalPrinter, PrinterReadings,
                         testing::Combine(testing::Values(4), testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf)),
                         printerCaseName);

} // namespace kasomir::test
