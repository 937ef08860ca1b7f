// The database refuses the step that closes a table bill and stays unwritable until the program
// ends: the next start books the kept step, and the bill's order lines leave the table as the
// device billed them.

#include "tests/e2e/restoran/RestoranFixture.h"

#include "device/books/KeptStepsAtStart.h"
#include "device/books/KeptStepsFile.h"
#include "tests/support/UnwritableDatabase.h"

#include <algorithm>

namespace kasomir::test {

namespace {

class KeptTableStep : public RestoranTest {
protected:
    // The command that closes the bill on the device: the completing payment of the cash
    // registers, the end of receipt of the others.
    bool closes(const QByteArray& frame) const
    {
        if (frame.size() < 8 || quint8(frame[0]) != 0xAA)
            return false;
        const quint8 command = quint8(frame[7]);
        switch (model()) {
        case 1: return command == 0x15;
        case 5: return command == 0x13;
        default: return command == 0x0B;
        }
    }

    UnwritableDatabase database;
};

} // namespace

TEST_P(KeptTableStep, TheBilledLinesLeaveTheTableAtTheNextStart)
{
    open();
    e->wire->beforeDevice = [this](const QByteArray& frame) {
        if (closes(frame) && !database.locked())
            database.lock(kind(), dir.path());
    };
    service.answerUnexpected(ScriptedDialogService::press(&TDialogMain::Button1));
    e->type(QStringLiteral("1000"));
    e->screen.keyDown(RestoranKey::KeypadPlus);
    e->screen.keyUp(RestoranKey::KeypadPlus);
    e->screen.keyDown(RestoranKey::Enter);
    e->settle(1500);
    e->wire->beforeDevice = {};
    ASSERT_TRUE(database.locked()) << "the bill reached its closing step";
    const QVector<ScriptedDialogService::Shown> shown = service.shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const ScriptedDialogService::Shown& s) {
        return s.title == QStringLiteral("GRESKA") && s.text.startsWith(QStringLiteral("Baza podataka ne prihvata upis"));
    })) << "the waiter is told";
    ASSERT_TRUE(KeptStepsFile(dir.path()).exists()) << "the refused closing step is kept";
    EXPECT_FALSE(e->device->state().receipt && !e->device->state().receipt->lines.isEmpty())
        << "the device closed the receipt";

    std::unique_ptr<Simulator> device = std::move(e->device);
    e.reset();
    database.release();
    e = std::make_unique<RestoranEngine>(clock, service, kind(), dir.path(), model(), std::move(device));
    EXPECT_EQ(knjiziSacuvaneKorake(e->books, dir.path()), QString());
    EXPECT_FALSE(KeptStepsFile(dir.path()).exists());

    ASSERT_NO_FATAL_FAILURE(expectBooksAsReceipted("at the next start"));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM RACUNI WHERE STATUS<>1").toInt(), 0);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM STOST").toInt(), 0) << "the billed lines left the table";
    EXPECT_EQ(stored("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=3").toInt(), -1) << "the table is free";
}

KASOMIR_RESTORAN_CASES(KeptTableStep, 1, 2, 3, 4, 5);

} // namespace kasomir::test
