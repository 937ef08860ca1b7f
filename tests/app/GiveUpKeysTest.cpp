#include "app/qt/AppWindows.h"
#include "dialogs/qt/QtDialogService.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/StoredRows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kasomir::test {
namespace {

constexpr int kDeadlineMs = 60000;

// The program with its real windows, opened as the program opens them, on a model's simulator.
class GiveUpKeysTest : public ProgramTest, public testing::WithParamInterface<int> {
protected:
    GiveUpKeysTest()
    {
        registerAppWindows(windows);
        windowsService = &windows;
        writeSettings(settingsFor(GetParam()));
        start(GetParam());
        activate();
    }

    // Runs action once the modal window named (by object name, or "QMessageBox") is the one
    // the user works in; fails the test, naming it, when it has not come by the deadline.
    void onWindow(const QString& name, std::function<void(QWidget*)> action)
    {
        auto* poll = new QTimer;
        auto* since = new QElapsedTimer;
        since->start();
        QObject::connect(poll, &QTimer::timeout, poll, [poll, since, name, action] {
            QWidget* w = QApplication::activeModalWidget();
            const bool shown = w && (name == QLatin1String("QMessageBox") ? qobject_cast<QMessageBox*>(w) != nullptr
                                                                          : w->objectName() == name);
            if (!shown && since->elapsed() < kDeadlineMs)
                return;
            poll->stop();
            poll->deleteLater();
            delete since;
            if (!shown) {
                ADD_FAILURE() << "the window " << name.toStdString() << " did not come";
                if (w)
                    w->close();
                return;
            }
            action(w);
        });
        poll->start(5);
    }

    // Time for the device and the program's queued work.
    void settle(int ms = 500)
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            clock.advance(ms / 4);
        }
        QCoreApplication::processEvents();
    }

    // Types into the control that has the focus in the window the user works in.
    static void type(const QString& text)
    {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_TRUE(window);
        if (!window->isActiveWindow()) {
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        }
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        if (!text.isEmpty())
            QTest::keyClicks(target, text);
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Return);
    }

    // Operator 2 logs in, the main menu opens the retail screen, and work runs on its window.
    void inRetail(std::function<void(QWidget*)> work)
    {
        onWindow(QStringLiteral("TForm3"), [](QWidget*) { type(QStringLiteral("2")); });
        onWindow(QStringLiteral("TGlavna"), [](QWidget* menu) {
            menu->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
            QTest::keyClick(menu, Qt::Key_K, Qt::AltModifier);
            menu->close();
        });
        onWindow(QStringLiteral("TForm2"), std::move(work));
        program->frmPocetna.BtnKasomir.click();
    }

    QStringList bookedLines() const
    {
        return stored::rows(1, dir.path(), QStringLiteral("SELECT SIFRA, PRODATO, IZNOS FROM PRODATO ORDER BY RBR"));
    }

    QtDialogService windows;
};

// A line the device never answers is given up with "Nastavi" while the cashier has already
// typed the next code: the given-up line leaves the screen, the code typed meanwhile becomes
// the bill's line once the choice is made, and the bill closes booked as the device has it.
TEST_P(GiveUpKeysTest, NastaviTakesBackTheUnansweredLineAndTheKeysTypedMeanwhileFollow)
{
    TForm2& screen = program->Form2;
    QStringList duringTheQuestion;
    inRetail([&, this](QWidget* retail) {
        settle();
        ASSERT_TRUE(screen.edtUnos.enabled()) << "the opening was answered";
        device->faults().silentRequests = 4;
        type(QStringLiteral("1"));
        ASSERT_FALSE(screen.edtUnos.enabled());
        type(QStringLiteral("3"));
        EXPECT_EQ(program->front.sales.SledeciRed, 2) << "the code typed meanwhile waits";

        onWindow(QStringLiteral("TDialog"), [&, this](QWidget* question) {
            settle();
            duringTheQuestion << QString::number(program->front.sales.SledeciRed)
                              << QString::number(device->state().receipt ? device->state().receipt->lines.size() : 0);
            question->findChild<QPushButton*>(QStringLiteral("BtnErrOk"))->click();
        });
        clock.advance(12100);
        settle();
        EXPECT_EQ(duringTheQuestion, (QStringList{"2", "0"})) << "nothing was typed while the question was open";

        EXPECT_EQ(program->front.sales.SledeciRed, 2);
        EXPECT_EQ(screen.sgArtikli.cell(TForm2::Sifra, 1), "3");
        EXPECT_EQ(screen.sgArtikli.cell(TForm2::Sifra, 2), "");
        ASSERT_TRUE(device->state().receipt);
        ASSERT_EQ(device->state().receipt->lines.size(), 1);
        const std::int64_t total = device->state().receipt->total();
        const QStringList lines = bookedLines();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("3|1|"))) << lines[0].toStdString();
        EXPECT_EQ(qRound64(lines[0].section(u'|', 2).toDouble() * 100), total);

        // Zbir: paid in cash and closed; the box after the bill is answered.
        const std::uint32_t before = device->state().lastReceiptNumber;
        onWindow(QStringLiteral("QMessageBox"), [](QWidget* box) { box->close(); });
        type(QString());
        settle(3000);
        // (The printer's next sign-on may already hold the next, empty receipt.)
        EXPECT_TRUE(!device->state().receipt || device->state().receipt->lines.isEmpty()) << "the receipt is closed";
        EXPECT_EQ(device->state().lastReceiptNumber, before + 1);
        EXPECT_EQ(stored::rows(1, dir.path(), QStringLiteral("SELECT STATUS, BRFISIS, GOTOVINA FROM RACUNI")),
                  (QStringList{QStringLiteral("1|%1|%2").arg(before + 1).arg(double(total) / 100)}));
        EXPECT_EQ(bookedLines(), lines);
        retail->close();
    });
}

// A cheque the device answers only when it is sent again: "Zbir" pressed while it waits is
// held until the device has answered, then pays the rest in cash and closes the bill.
TEST_P(GiveUpKeysTest, ZbirTypedWhileAPaymentWaitsFollowsItsAnswer)
{
    TForm2& screen = program->Form2;
    inRetail([&, this](QWidget* retail) {
        settle();
        type(QStringLiteral("3"));
        settle();
        ASSERT_TRUE(screen.edtUnos.enabled()) << "the line was answered";
        ASSERT_TRUE(device->state().receipt);
        const std::int64_t total = device->state().receipt->total();

        device->faults().silentRequests = 1;
        QWidget* entry = retail->focusWidget();
        ASSERT_TRUE(entry);
        QTest::keyClicks(entry, QStringLiteral("1"));
        QTest::keyClick(entry, Qt::Key_F3);
        EXPECT_FALSE(screen.edtUnos.enabled()) << "the cheque waits for the device";
        QTest::keyClick(retail->focusWidget() ? retail->focusWidget() : retail, Qt::Key_Return);
        settle();
        EXPECT_TRUE(device->state().receipt && device->state().receipt->payments.isEmpty())
            << "nothing went to the device while the cheque waited";

        const std::uint32_t before = device->state().lastReceiptNumber;
        onWindow(QStringLiteral("QMessageBox"), [](QWidget* box) { box->close(); });
        // The cheque sent again after the time-out; the link waits for a late answer to its
        // first copy before the cash goes.
        settle(5 * TForm1::ReplyTimeoutMs);
        ASSERT_EQ(device->state().lastReceiptNumber, before + 1) << "Zbir closed the receipt";
        const SimReceipt& closed = device->state().journal.last().receipt;
        // The rest is cash: a payment of its own, or on the printer what its end takes as due.
        ASSERT_FALSE(closed.payments.isEmpty());
        EXPECT_EQ(closed.payments[0].type, 1);
        EXPECT_EQ(closed.payments[0].amount, 100);
        EXPECT_EQ(stored::rows(1, dir.path(), QStringLiteral("SELECT STATUS, CEK, GOTOVINA FROM RACUNI")),
                  (QStringList{QStringLiteral("1|1|%1").arg(double(total - 100) / 100)}));
        EXPECT_EQ(stored::rows(1, dir.path(), QStringLiteral("SELECT NACIN, IZNOS FROM RATE ORDER BY RBR")),
                  (QStringList{QStringLiteral("1|1"), QStringLiteral("0|%1").arg(double(total - 100) / 100)}));
        EXPECT_EQ(screen.sgArtikli.cell(TForm2::Sifra, 1), "") << "the screen is ready for the next bill";
        retail->close();
    });
}

INSTANTIATE_TEST_SUITE_P(Models, GiveUpKeysTest, testing::Values(1, 4),
                         [](const testing::TestParamInfo<int>& info) { return "Model" + std::to_string(info.param); });

} // namespace
} // namespace kasomir::test
