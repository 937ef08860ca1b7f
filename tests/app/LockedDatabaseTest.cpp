// The database refuses to book a step the device has acknowledged (another program holds the
// SQLite database's write lock; the disk of the DBF tables takes no more bytes): the program
// stops the bill, says so, and books the step once the database takes it again.

#include "data/Database.h"
#include "device/replies/PendingBooking.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/StoredRows.h"
#include "tools/InitDb.h"

#include <QFile>

#include <csignal>
#include <sys/resource.h>

namespace kasomir::test {
namespace {

struct Case {
    DatabaseKind kind;
    int model;
};

class LockedDatabaseTest : public ProgramTest, public testing::WithParamInterface<Case> {
protected:
    LockedDatabaseTest()
    {
        if (kind() == DatabaseKind::Dbf) {
            QFile::remove(mdbPath(dir.path()));
            createDatabase(DatabaseKind::Dbf, dir.path(), true);
        }
        SetKonfiguracija s = settingsFor(GetParam().model);
        s.TipBaze = int(kind());
        writeSettings(s);
        start(GetParam().model);
        activate();
    }
    ~LockedDatabaseTest() override
    {
        if (other || full)
            release();
    }

    DatabaseKind kind() const { return GetParam().kind; }
    QStringList rows(const QString& sql) const { return stored::rows(int(kind()), dir.path(), sql); }

    void press(RetailKey key)
    {
        program->Form2.keyDown(key);
        program->Form2.keyUp(key);
        clock.advance(500);
    }

    // Until release(), another program holds the SQLite database's write lock; for the DBF
    // tables, no file takes another byte, as on a full disk.
    void lock()
    {
        if (kind() == DatabaseKind::Dbf) {
            std::signal(SIGXFSZ, SIG_IGN);
            setFileSizeLimit(0);
            full = true;
            return;
        }
        other = std::make_unique<Database>();
        other->open(int(DatabaseKind::Mdb), dir.path());
        other->execute("BEGIN EXCLUSIVE");
    }
    void release()
    {
        if (full) {
            setFileSizeLimit(RLIM_INFINITY);
            full = false;
            return;
        }
        other->execute("ROLLBACK");
        other.reset();
    }
    static void setFileSizeLimit(rlim_t bytes)
    {
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        limit.rlim_cur = bytes == RLIM_INFINITY ? limit.rlim_max : bytes;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }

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

    std::unique_ptr<Database> other;
    bool full = false;
};

// A line and then the closing payment each meet the lock: nothing more goes to the device
// meanwhile, and the bill ends booked exactly as the device closed it.
TEST_P(LockedDatabaseTest, TheAcknowledgedStepIsBookedOnceTheLockIsGone)
{
    const quint32 before = device->state().lastReceiptNumber;
    const bool mirast = GetParam().model == 2;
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

INSTANTIATE_TEST_SUITE_P(Models, LockedDatabaseTest,
                         testing::Values(Case{DatabaseKind::Mdb, 1}, Case{DatabaseKind::Mdb, 2}, Case{DatabaseKind::Mdb, 4},
                                         Case{DatabaseKind::Mdb, 5}, Case{DatabaseKind::Dbf, 1}, Case{DatabaseKind::Dbf, 2},
                                         Case{DatabaseKind::Dbf, 4}, Case{DatabaseKind::Dbf, 5}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.kind == DatabaseKind::Dbf ? "Dbf" : "Sqlite") + "Model" +
                                    std::to_string(info.param.model);
                         });

} // namespace
} // namespace kasomir::test
