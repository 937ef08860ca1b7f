/*
 * Checks the scripted dialog service itself, which answers dialogs in tests without a user.
 * Expectations form a queue: a dialog that is shown takes the next one, gets its answer and is
 * recorded in shown(). Where script and dialogs disagree, the service raises a nonfatal GoogleTest
 * failure, and verify() raises one for an expectation left over. The first test follows a script
 * that fits, the second provokes the disagreements one by one.
 */
#include "dialogs/Dialogs.h"
#include "tests/support/ScriptedDialogService.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace kasomir;

TEST(ScriptedDialogService, AnswersInOrderAndRecordsWhatWasShown)
{
    ScriptedDialogService service;
    Dialogs dialogs(service, [] { return 4; });
    bool showingWhileAnswered = false;
    // A message expectation also covers service.error, which is recorded under the window name
    // error.
    service.expectMessage()
        .expectQuestion(true)
        .expectFile(QStringLiteral("/tmp/artikli.csv"))
        .expect(QStringLiteral("TUputstvo"), [&](ModalModel& m) {
            showingWhileAnswered = m.showing();
            static_cast<TUputstvo&>(m).BitBtn1.click();
        });

    service.error(QStringLiteral("Problem u otvaranju porta"));
    EXPECT_TRUE(service.question(QStringLiteral("Potvrda"), QStringLiteral("Obrisati?")));
    EXPECT_EQ(service.openFileName(QStringLiteral("Uvoz"), {}, {}), QStringLiteral("/tmp/artikli.csv"));
    dialogs.PrikaziUputstvo();
    service.beep();

    // Fatal on purpose: the lines below index the list up to 3. The beep is counted apart and adds
    // no entry.
    ASSERT_EQ(service.shown().size(), 4);
    EXPECT_EQ(service.shown()[0].window, QStringLiteral("error"));
    EXPECT_EQ(service.shown()[0].text, QStringLiteral("Problem u otvaranju porta"));
    EXPECT_EQ(service.shown()[1].buttons, (QStringList{QStringLiteral("Da"), QStringLiteral("Ne")}));
    EXPECT_EQ(service.shown()[2].title, QStringLiteral("Uvoz"));
    EXPECT_EQ(service.shown()[3].title, QStringLiteral("Uputstvo"));
    EXPECT_TRUE(showingWhileAnswered);
    EXPECT_FALSE(dialogs.Uputstvo.showing());
    EXPECT_EQ(service.beeps(), 1);
}

TEST(ScriptedDialogService, FailsTheTestOnWhatTheScriptDidNotSay)
{
    using Step = std::function<void(ScriptedDialogService&, Dialogs&)>;
    // Button2 is hidden on a plain message, so pressing it closes nothing; in the last case
    // verify() alone raises the failure.
    const struct {
        const char* name;
        Step script;
        Step act;
        std::string failure;
    } cases[] = {
        {"nothing expected", [](auto&, auto&) {},
         [](auto&, Dialogs& d) { d.showMessage(QStringLiteral("Greška"), QStringLiteral("Nema artikla")); },
         "unexpected dialog: TDialogMain \"Greška\": \"Nema artikla\" [U redu]"},
        {"another kind", [](auto& s, auto&) { s.expectQuestion(true); },
         [](auto& s, auto&) { s.message(QStringLiteral("Upisano")); }, "expected a question, shown: message"},
        {"another window", [](auto& s, auto&) { s.expect(QStringLiteral("TDialog"), ScriptedDialogService::press(&TDialog::BtnOK)); },
         [](auto&, Dialogs& d) { d.PrikaziUputstvo(); }, "expected a modal window TDialog, shown: TUputstvo"},
        {"a hidden button pressed",
         [](auto& s, auto&) { s.expect(QStringLiteral("TDialogMain"), ScriptedDialogService::press(&TDialogMain::Button2)); },
         [](auto&, Dialogs& d) { d.showMessage(QStringLiteral("Poruka"), QStringLiteral("Upisano")); },
         "the answer left the window open"},
        {"never shown", [](auto& s, auto&) { s.expectFile(QStringLiteral("/tmp/x")); }, [](auto&, auto&) {},
         "expected a file dialog that was never shown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Passes only if the block raises exactly one failure, nonfatal and containing the given
        // text. So after a mismatch verify() must not report the same expectation again. The
        // service is created inside the block, which gives each case an empty script.
        EXPECT_NONFATAL_FAILURE(
            {
                ScriptedDialogService service;
                Dialogs dialogs(service, [] { return 1; });
                c.script(service, dialogs);
                c.act(service, dialogs);
                service.verify();
            },
            c.failure);
    }
}
