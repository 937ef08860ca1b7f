// The database refuses to book a step the device has acknowledged (another program holds the
// SQLite database's write lock; the disk of the DBF tables takes no more bytes): the program
// stops the bill, says so, and books the step once the database takes it again, or, when it
// ends first, at its next start.

#include "device/books/KeptStepsFile.h"
#include "device/replies/PendingBooking.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StoredRows.h"
#include "tests/support/UnwritableDatabase.h"
#include "tools/InitDb.h"

#include <QFile>

namespace kasomir::test {
namespace {

// The step the database refuses in the bill of two lines.
enum class Refused { SecondLine, ClosingPayment };

struct Case {
    DatabaseKind kind;
    int model;
    Refused refused = Refused::SecondLine;
};

class LockedDatabaseTest : public ProgramTest, public testing::WithParamInterface<Case> {
protected:
    LockedDatabaseTest()
    {
        if (kind() == DatabaseKind::Dbf) {
            QFile::remove(mdbPath(dir.path()));
            createDatabase(DatabaseKind::Dbf, dir.path(), true);
        }
        // The Mirast device's binary protocol is found at start-up: model code 3.
        const int settingsModel = model() == 3 ? 2 : model();
        SetKonfiguracija s = settingsFor(settingsModel);
        s.TipBaze = int(kind());
        writeSettings(s);
        start(settingsModel);
        activate();
        EXPECT_EQ(program->link.ModelKase, model());
    }

    DatabaseKind kind() const { return GetParam().kind; }
    int model() const { return GetParam().model; }
    bool mirast() const { return model() == 2 || model() == 3; }
    QStringList rows(const QString& sql) const { return stored::rows(int(kind()), dir.path(), sql); }

    void press(RetailKey key)
    {
        program->Form2.keyDown(key);
        program->Form2.keyUp(key);
        clock.advance(500);
    }

    void lock(const char* sqliteLock = "BEGIN EXCLUSIVE") { database.lock(kind(), dir.path(), sqliteLock); }
    void release() { database.release(); }

    void expectRefusal()
    {
        service.expect(QStringLiteral("TDialogMain"), [](ModalModel& m) {
            auto& box = static_cast<TDialogMain&>(m);
            EXPECT_EQ(box.Naslov.caption(), QStringLiteral("GRESKA"));
            EXPECT_TRUE(box.tekst.text().startsWith(QStringLiteral("Baza podataka ne prihvata upis")))
                << box.tekst.text().toStdString();
            box.Button1.click();
        });
    }

    void sell(TForm2& f, const QString& code)
    {
        f.edtUnos.setText(code);
        press(RetailKey::Enter);
    }

    KeptStepsFile keptFile() const { return KeptStepsFile(dir.path()); }

    // The program ends (as if killed: it cannot finish anything more), the database takes writes
    // again, and the program starts anew in the same folder a day later, with the same device.
    void endAndStartAgain()
    {
        program.reset();
        release();
        clock.setCurrentDateTime(clock.currentDateTime().addDays(1));
        program = std::make_unique<KasomirProgram>(clock, *windowsService, *ports, dir.path());
        activate();
    }

    // The books hold the bill exactly as the device held its receipt when the program ended,
    // closed or still open, booked on the day the device acknowledged its steps.
    void expectBooksAsTheDevice(const DeviceState& d, qsizetype closedBefore, const QString& day)
    {
        const bool closed = d.journal.size() > closedBefore;
        ASSERT_TRUE(closed || d.receipt) << "the device holds the bill's receipt";
        const SimReceipt& receipt = closed ? d.journal.last().receipt : *d.receipt;
        QStringList lines;
        for (const SimReceiptLine& line : receipt.lines)
            lines << QStringLiteral("%1|%2").arg(double(line.quantity) / 1000).arg(double(line.amount) / 100);
        EXPECT_EQ(rows(QStringLiteral("SELECT PRODATO, IZNOS FROM PRODATO ORDER BY rbr")), lines);
        EXPECT_EQ(rows(QStringLiteral("SELECT STATUS FROM RACUNI")), QStringList{closed ? "1" : "0"});
        // A closed receipt is paid in full (an end command takes what is due as cash).
        EXPECT_EQ(rows(QStringLiteral("SELECT COALESCE(SUM(IZNOS), 0) FROM RATE")).value(0).toDouble(),
                  double(closed ? receipt.total() : receipt.paid()) / 100);
        if (closed && !mirast()) {
            EXPECT_EQ(rows(QStringLiteral("SELECT BRFISIS FROM RACUNI")), QStringList{QString::number(d.journal.last().number)});
        }
        EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT substr(datum, 1, 10) FROM prodato UNION SELECT substr(DATUM, 1, 10) "
                                      "FROM RACUNI UNION SELECT substr(DATUM, 1, 10) FROM RATE")),
                  QStringList{day});
    }

    UnwritableDatabase database;
};

// A line and then the closing payment each meet the lock: nothing more goes to the device
// meanwhile, and the bill ends booked exactly as the device closed it.
TEST_P(LockedDatabaseTest, TheAcknowledgedStepIsBookedOnceTheLockIsGone)
{
    const quint32 before = device->state().lastReceiptNumber;
    const bool mirast = this->mirast();
    onRetailScreen([this, mirast](TForm2& f) {
        clock.advance(1000);
        ASSERT_TRUE(f.edtUnos.enabled());

        lock();
        // The Mirast device's line also finds that its article mirror cannot be saved.
        if (mirast && kind() == DatabaseKind::Dbf)
            service.expectMessage();
        expectRefusal();
        f.edtUnos.setText(QStringLiteral("1"));
        press(RetailKey::Enter);
        const auto sent = ports->writes().size();
        EXPECT_FALSE(f.edtUnos.enabled()) << "the bill waits for its booking";
        release();
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM PRODATO")), QStringList{"0"});
        clock.advance(PendingBooking::RetryMs + 500);
        EXPECT_EQ(rows(QStringLiteral("SELECT SIFRA, PRODATO, IZNOS FROM PRODATO")), QStringList{"1|1|50"});
        EXPECT_TRUE(f.edtUnos.enabled()) << "the booking landed and the bill goes on";
        EXPECT_EQ(ports->writes().size(), sent);

        lock();
        // The Mirast device's bill rows' table rule says first what it refused.
        if (mirast && kind() == DatabaseKind::Mdb)
            service.expect(QStringLiteral("TDialogMain"), ok());
        expectRefusal();
        press(RetailKey::Enter); // Zbir
        clock.advance(1500);
        release();
        // The Mirast device gives no receipt number and shows no box after the bill.
        if (!mirast)
            service.expectMessage();
        clock.advance(PendingBooking::RetryMs + 2000);
    }, 2000);
    program->frmPocetna.BtnKasomir.click();
    service.verify();
    EXPECT_EQ(device->state().lastReceiptNumber, before + 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT STATUS, GOTOVINA FROM RACUNI")), QStringList{"1|50"});
    if (!mirast) {
        EXPECT_EQ(rows(QStringLiteral("SELECT BRFISIS FROM RACUNI")), QStringList{QString::number(before + 1)});
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT NACIN, IZNOS FROM RATE")), QStringList{"0|50"});
    EXPECT_EQ(rows(QStringLiteral("SELECT SIFRA, PRODATO, IZNOS FROM PRODATO")), QStringList{"1|1|50"});
}

class KeptStepTest : public LockedDatabaseTest {};

// The database stays unwritable until the program ends while it retries: the refused step was
// kept beside the database, and the next start books it before anything else, dated when the
// device acknowledged it.
TEST_P(KeptStepTest, TheNextStartBooksWhatTheDeviceAcknowledged)
{
    const qsizetype closedBefore = device->state().journal.size();
    const QString day = clock.currentDateTime().date().toString(Qt::ISODate);
    const bool payment = GetParam().refused == Refused::ClosingPayment;
    onRetailScreen([&](TForm2& f) {
        clock.advance(1000);
        sell(f, QStringLiteral("1"));
        if (payment)
            sell(f, QStringLiteral("1"));
        ASSERT_TRUE(f.edtUnos.enabled());

        lock();
        // The Mirast device's bill rows' table rule says first what it refused.
        if (payment && mirast() && kind() == DatabaseKind::Mdb)
            service.expect(QStringLiteral("TDialogMain"), ok());
        expectRefusal();
        if (payment)
            press(RetailKey::Enter); // Zbir
        else
            sell(f, QStringLiteral("1"));
        // The device's answers, and a try of the booking that the database still refuses.
        clock.advance(PendingBooking::RetryMs + 1000);
        EXPECT_TRUE(keptFile().exists()) << "the refused step is kept beside the database";
        EXPECT_FALSE(f.edtUnos.enabled()) << "the bill waits for its booking";
    }, 2000);
    program->frmPocetna.BtnKasomir.click();
    service.verify();
    const DeviceState atEnd = device->state();

    endAndStartAgain();
    service.verify();
    EXPECT_FALSE(keptFile().exists()) << "the kept step is booked";
    EXPECT_TRUE(kasaEnabled()) << "the program sells again";
    expectBooksAsTheDevice(atEnd, closedBefore, day);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM PRODATO")), QStringList{"2"}) << "each line booked once";
}

INSTANTIATE_TEST_SUITE_P(
    Models, KeptStepTest,
    testing::ValuesIn([] {
        std::vector<Case> cases;
        for (const DatabaseKind kind : {DatabaseKind::Mdb, DatabaseKind::Dbf})
            for (const int model : {1, 3, 4, 5})
                for (const Refused refused : {Refused::SecondLine, Refused::ClosingPayment})
                    cases.push_back({kind, model, refused});
        return cases;
    }()),
    [](const testing::TestParamInfo<Case>& info) {
        return std::string(info.param.kind == DatabaseKind::Dbf ? "Dbf" : "Sqlite") + "Model" +
               std::to_string(info.param.model) + (info.param.refused == Refused::SecondLine ? "Line" : "Payment");
    });

class KeptFileTest : public LockedDatabaseTest {
protected:
    // A sale line of HLEB in bill 1 that the device acknowledged at ten this morning.
    KeptStep hleb() const
    {
        racun line;
        line.vrsta = 200;
        line.sifra = QStringLiteral("1");
        line.naziv = QStringLiteral("HLEB");
        line.kolicina = 1;
        line.cena = 50;
        line.iznos = 50;
        const QDateTime acknowledged(clock.currentDateTime().date(), QTime(10, 0));
        return KeptStep{KeptStep::Kind::Record, model(), StepBill{1, acknowledged.date().year(), acknowledged, false, 2, 0},
                        line, std::nullopt};
    }
    void writeKept(const QByteArray& bytes) const
    {
        QFile file(keptFile().path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray keptBytes() const
    {
        QFile file(keptFile().path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// A program killed while it kept its second step leaves that step cut short: the first is
// booked as the device acknowledged it, the cut one is passed over and named in the log.
TEST_P(KeptFileTest, ACutLastStepIsPassedOverAndTheOnesBeforeItAreBooked)
{
    writeKept(KeptStepsFile::line(hleb()) + KeptStepsFile::line(hleb()).left(40));
    const QString day = clock.currentDateTime().date().toString(Qt::ISODate);
    LogCapture log;
    endAndStartAgain();
    service.verify();
    EXPECT_TRUE(log.contains(QLatin1String("step 2 is cut short and passed over"))) << log.all().toStdString();
    EXPECT_FALSE(keptFile().exists());
    EXPECT_TRUE(kasaEnabled());
    EXPECT_EQ(rows(QStringLiteral("SELECT SIFRA, PRODATO, IZNOS FROM PRODATO")), QStringList{"1|1|50"});
    EXPECT_EQ(rows(QStringLiteral("SELECT BROJ, STATUS, SIFOPER, VREME FROM RACUNI")), QStringList{"1|0|2|10:00:00"});
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT substr(datum, 1, 10) FROM prodato")), QStringList{day});
}

// The database still refuses the kept step at the next start: the program says so, keeps the
// step and does not sell; the start after that books it.
TEST_P(KeptFileTest, AStepTheDatabaseStillRefusesKeepsTheProgramFromSelling)
{
    const QByteArray kept = KeptStepsFile::line(hleb());
    writeKept(kept);
    program.reset();
    // Another program writes to the SQLite database; readers are still let in.
    lock("BEGIN IMMEDIATE");
    service.expect(QStringLiteral("TDialogMain"), [](ModalModel& m) {
        auto& box = static_cast<TDialogMain&>(m);
        EXPECT_EQ(box.Naslov.caption(), QStringLiteral("GRESKA"));
        EXPECT_TRUE(box.tekst.text().contains(QStringLiteral("Do tada prodaja nije moguca."))) << box.tekst.text().toStdString();
        box.Button1.click();
    });
    program = std::make_unique<KasomirProgram>(clock, *windowsService, *ports, dir.path());
    activate();
    service.verify();
    EXPECT_FALSE(kasaEnabled()) << "nothing is sold before the kept step is booked";
    EXPECT_EQ(keptBytes(), kept);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM PRODATO")), QStringList{"0"});

    endAndStartAgain();
    service.verify();
    EXPECT_TRUE(kasaEnabled());
    EXPECT_FALSE(keptFile().exists());
    EXPECT_EQ(rows(QStringLiteral("SELECT SIFRA, PRODATO, IZNOS FROM PRODATO")), QStringList{"1|1|50"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, KeptFileTest, testing::Values(Case{DatabaseKind::Mdb, 1}, Case{DatabaseKind::Dbf, 1}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.kind == DatabaseKind::Dbf ? "Dbf" : "Sqlite");
                         });

INSTANTIATE_TEST_SUITE_P(Models, LockedDatabaseTest,
                         testing::Values(Case{DatabaseKind::Mdb, 1}, Case{DatabaseKind::Mdb, 3}, Case{DatabaseKind::Mdb, 4},
                                         Case{DatabaseKind::Mdb, 5}, Case{DatabaseKind::Dbf, 1}, Case{DatabaseKind::Dbf, 3},
                                         Case{DatabaseKind::Dbf, 4}, Case{DatabaseKind::Dbf, 5}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.kind == DatabaseKind::Dbf ? "Dbf" : "Sqlite") + "Model" +
                                    std::to_string(info.param.model);
                         });

} // namespace
} // namespace kasomir::test
