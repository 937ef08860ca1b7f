// The database refuses to book a step the device has acknowledged (another program holds its
// write lock): the program stops the bill, says so, and books the step once the lock is gone.

#include "data/Database.h"
#include "device/replies/PendingBooking.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/StoredRows.h"

namespace kasomir::test {
namespace {

class LockedDatabaseTest : public ProgramTest, public testing::WithParamInterface<int> {
protected:
    LockedDatabaseTest()
    {
        writeSettings(settingsFor(GetParam()));
        start(GetParam());
        activate();
    }

    QStringList rows(const QString& sql) const { return stored::rows(int(DatabaseKind::Mdb), dir.path(), sql); }

    void press(RetailKey key)
    {
        program->Form2.keyDown(key);
        program->Form2.keyUp(key);
        clock.advance(500);
    }

    // Another program takes the database's write lock until release().
    void lock()
    {
        other = std::make_unique<Database>();
        other->open(int(DatabaseKind::Mdb), dir.path());
        other->execute("BEGIN EXCLUSIVE");
    }
    void release()
    {
        other->execute("ROLLBACK");
        other.reset();
    }

    // The Mirast device's bill rows say first, through their table's rule, what they refused.
    void expectRefusal(bool byTheTablesRule = false)
    {
        if (byTheTablesRule)
            service.expect(QStringLiteral("TDialogMain"), ok());
        service.expect(QStringLiteral("TDialogMain"), [](ModalModel& m) {
            auto& box = static_cast<TDialogMain&>(m);
            EXPECT_EQ(box.Naslov.caption(), QStringLiteral("GRESKA"));
            EXPECT_TRUE(box.tekst.text().startsWith(QStringLiteral("Baza podataka ne prihvata upis")))
                << box.tekst.text().toStdString();
            box.Button1.click();
        });
    }

    std::unique_ptr<Database> other;
};

// A line and then the closing payment each meet the lock: nothing more goes to the device
// meanwhile, and the bill ends booked exactly as the device closed it.
TEST_P(LockedDatabaseTest, TheAcknowledgedStepIsBookedOnceTheLockIsGone)
{
    const quint32 before = device->state().lastReceiptNumber;
    const bool mirast = GetParam() == 2;
    onRetailScreen([this, mirast](TForm2& f) {
        clock.advance(1000);
        ASSERT_TRUE(f.edtUnos.enabled());

        lock();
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
        expectRefusal(mirast);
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

INSTANTIATE_TEST_SUITE_P(Models, LockedDatabaseTest, testing::Values(1, 2, 4, 5),
                         [](const testing::TestParamInfo<int>& info) { return "Model" + std::to_string(info.param); });

} // namespace
} // namespace kasomir::test
