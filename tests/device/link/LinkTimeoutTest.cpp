/*
 * Checks what the link does when a device stays silent, using a clock that the tests advance by
 * hand and transports that record what was written. A test sets the model and its flags, sends a
 * request and moves the clock past the 3000 ms timeout as often as it needs. Ordinary requests and
 * bill steps go out four times before a dialog opens, while start-up checks and the model 2 log-on
 * take shorter paths. Dialogs open inside clock.advance, so the scripted answer has to be
 * registered before the clock reaches that timeout.
 */
#include "LinkFixture.h"

namespace kasomir::test {
namespace {

class TimeoutTest : public LinkTest {
protected:
    // Runs a request the way a window's event does.
    void send(const std::function<void()>& request) { ASSERT_TRUE(event(request)); }
};

TEST_F(TimeoutTest, UnansweredCommandIsResentThreeTimesThenGivenUp)
{
    link.ModelKase = 1;
    // The job and sale flags are raised by hand, so that the zero sums further down prove that
    // giving up cleared them.
    link.freeTextJob = link.displayJob = link.afterDailyReport = link.afterArticleReport = link.reportRunning = 1;
    link.saleNewArticle = link.saleChangedArticle = link.salePriceChange = link.saleBarcodeRelease = 1;
    windows.start.startStatusCheck = 1;
    windows.retailVisible = true;
    send([&] { link.CitanjeOperatera(3); });
    const QByteArray request = frames(com).at(0);

    // Sent at 0 and again after 3000, 6000 and 9000 ms; the fourth timeout, at 12000, is left for
    // the next advance so that its dialog can be expected first.
    clock.advance(9000);
    EXPECT_EQ(times(com), (QList<std::int64_t>{0, 3000, 6000, 9000}));
    for (const QByteArray& f : frames(com))
        EXPECT_EQ(f, request);
    EXPECT_TRUE(shownSinceMark().isEmpty());

    // Emptied here so that the list compared below holds just the calls made by giving up, in
    // their order.
    windows.log.clear();
    service.expect("TDialog", choose(&TDialog::Button1));
    clock.advance(3000);
    ASSERT_EQ(shownSinceMark().size(), 1);
    EXPECT_EQ(shownSinceMark()[0].window, "TDialog");
    EXPECT_EQ(shownSinceMark()[0].title, "Greska");
    EXPECT_EQ(shownSinceMark()[0].text, "Doslo je do problema u komunikaciji!");
    EXPECT_EQ(shownSinceMark()[0].buttons, (QStringList{"U redu", "Otkaz"})) << "neither the error choice nor information";
    EXPECT_EQ(com.written.size(), 4);
    EXPECT_EQ(windows.log, (QStringList{"retail.enable", "restaurant.enable", "retail.focus", "restaurant.enable",
                                        "poArtiklima.enable", "poTurama.enable", "codeLists.enable",
                                        "articles.enable10", "cursor.default"}));
    EXPECT_EQ(link.retryCount, 0);
    // The reply still counts as awaited after giving up; what ends the resends is the timer being
    // switched off.
    EXPECT_EQ(link.awaitingReply, 1);
    EXPECT_EQ(link.savedCommandFrame, SavedFrame{});
    EXPECT_EQ(link.freeTextJob + link.displayJob + link.afterDailyReport + link.afterArticleReport + link.reportRunning,
              0);
    EXPECT_EQ(windows.start.startStatusCheck, 0);
    EXPECT_EQ(link.saleNewArticle + link.saleChangedArticle + link.salePriceChange + link.saleBarcodeRelease, 0)
        << "a late answer to the given-up article write completes nothing";
    EXPECT_FALSE(link.TimerKasa.enabled());
    // Ten more timeout periods pass without a fifth write.
    clock.advance(30000);
    EXPECT_EQ(com.written.size(), 4);
}

TEST_F(TimeoutTest, ResendEmptiesTheBufferAndAnAnswerStopsTheResends)
{
    link.ModelKase = 1;
    send([&] { link.CitanjeOperatera(3); });
    com.arrive(hex("aa011112")); // half a reply
    // The four bytes that came in do not hold off the timeout on the serial link; the half reply
    // on TCP further down does.
    clock.advance(3000);
    // With the count back at 0 the full reply below is read from its first byte instead of being
    // joined to the old half.
    EXPECT_EQ(link.rxCount, 0);
    EXPECT_EQ(com.written.size(), 2);
    // Arrives at 4000 ms, between the resend at 3000 and the next one due at 6000, so the write
    // count has to stay at 2 however long the clock runs on.
    com.arriveAfter(1000, hex("aa0111123456211f00ccdd0d"));
    clock.advance(20000);
    EXPECT_EQ(replies.taken.size(), 1);
    EXPECT_EQ(com.written.size(), 2);
}

TEST_F(TimeoutTest, ModelTwoResendsItsLastTextRequest)
{
    link.ModelKase = 2;
    // The article number in the frame follows stepIndex, not the argument: 299 + 1 = 300, which is
    // 01 2c in the expected bytes, and the 7 passed below does not show up.
    link.stepIndex = 299;
    send([&] { link.CitanjeArtikla(7); });
    clock.advance(3000);
    EXPECT_EQ(frames(com), (QList<QByteArray>{hex("5f8002012c0d"), hex("5f8002012c0d")}));
}

TEST_F(TimeoutTest, NothingAwaitedMeansOnlyTheEntriesAreEnabled)
{
    link.ModelKase = 1;
    // The timer is started by hand without a request, which makes it run out while no reply is
    // awaited.
    link.TimerKasa.setEnabled(true);
    clock.advance(3000);
    EXPECT_EQ(windows.log, (QStringList{"retail.enable", "restaurant.enable"}));
    EXPECT_TRUE(com.written.isEmpty());
    EXPECT_FALSE(link.TimerKasa.enabled());
}

// Brings a bill step to the brink of its fourth timeout for a given model. The clock then stands
// 3000 ms short of the dialog, which leaves the test room to script the choice and set more state
// before it advances.
class BillGiveUpTest : public TimeoutTest {
protected:
    // A bill step that has gone unanswered four times, for the model.
    void stepUnanswered(int model)
    {
        link.ModelKase = model;
        link.billSending = 1;
        link.stepIndex = 3;
        link.TekucaStavka.vrsta = 200;
        racun line;
        line.operater = 2;
        line.datum = line.vreme = clock.currentDateTime();
        // Write times are absolute and the helper also runs in a loop over models, so they are
        // compared relative to this start.
        const std::int64_t start = clock.nowMs();
        send([&] { link.Prijava(line); });
        clock.advance(9000);
        QList<std::int64_t> offsets;
        for (const std::int64_t t : times(*written()))
            offsets.append(t - start);
        ASSERT_EQ(offsets, (QList<std::int64_t>{0, 3000, 6000, 9000}));
    }
    // Model 4 writes to TCP when konekcija is 1; with another konekcija its frames are looked for
    // on the serial transport, like those of the other models.
    MemoryTransport* written() { return link.ModelKase == 4 && link.konekcija == 1 ? &tcp : &com; }
};

TEST_F(BillGiveUpTest, FourthTimeOutOffersTheChoice)
{
    stepUnanswered(1);
    windows.retailVisible = true;
    link.saleNewArticle = 1;
    service.expect("TDialog", choose(&TDialog::BtnErrOk));
    clock.advance(3000);
    ASSERT_EQ(shownSinceMark().size(), 1);
    EXPECT_EQ(shownSinceMark()[0].title, "Greska!");
    EXPECT_EQ(shownSinceMark()[0].text, "Doslo je do prekida u kominikaciji.Izaberite neku opciju za nastavak rada.");
    EXPECT_EQ(shownSinceMark()[0].buttons, (QStringList{"Nastavi", "Ponovi"}))
        << "the error choice, and no \"Zaustavi\" on the retail screen of model 1";
    EXPECT_EQ(windows.log, (QStringList{"PovuciStavku", "retail.enable", "retail.focus"}))
        << "the entry is given back only once the choice has acted on the unanswered line";
    EXPECT_EQ(link.saleNewArticle, 0) << "the given-up line's article write completes nothing";
}

// The device closed no receipt: no line leaves the table, the windows are given back.
TEST_F(BillGiveUpTest, NastaviOnTheRestaurantScreenKeepsEveryLineOnTheTable)
{
    // The dialogs, the log and the writes are reset for each model. Writes left from the first
    // round, sent at 0, would otherwise show up as offset -12000 in the second and fail the
    // helper's comparison.
    for (const int model : {1, 5, 2, 3, 4}) {
        SCOPED_TRACE(model);
        windows.start.RezimRestoran = 1;
        windows.log.clear();
        markDialogs();
        com.written.clear();
        stepUnanswered(model);
        service.expect("TDialog", choose(&TDialog::BtnErrOk));
        clock.advance(3000);
        ASSERT_EQ(shownSinceMark().size(), 1);
        EXPECT_TRUE(shownSinceMark()[0].buttons.contains("Zaustavi"));
        EXPECT_TRUE(windows.log.contains(QStringLiteral("OsveziSto(0,0,0)"))) << windows.log.join(' ').toStdString();
    }
}

TEST_F(BillGiveUpTest, ZaustaviReleasesTheRestaurantWindowsAndEndsTheEvent)
{
    windows.start.RezimRestoran = 1;
    stepUnanswered(1);
    // A received byte is planted by hand to show what stopping does to the buffer.
    link.rxFrame[0] = 0xAA;
    link.rxCount = 1;
    service.expect("TDialog", choose(&TDialog::BtnErrStop));
    clock.advance(3000);
    // The button was offered in this dialog and is hidden again afterwards, so a later use of the
    // same dialog object does not start with it showing.
    EXPECT_FALSE(dialogs.Dialog.BtnErrStop.visible());
    EXPECT_EQ(windows.log,
              (QStringList{"retail.enable", "restaurant.enable", "poArtiklima.enable", "poTurama.enable"}));
    EXPECT_EQ(link.rxFrame[0], 0);
    EXPECT_EQ(link.rxCount, 1) << "the bytes are zeroed, the count stays";
    EXPECT_EQ(com.written.size(), 4);
}

TEST_F(BillGiveUpTest, PonoviResendsOnceAndSilenceBringsTheDialogBackAtOnce)
{
    stepUnanswered(1);
    service.expect("TDialog", choose(&TDialog::BtnRepeat));
    clock.advance(3000);
    EXPECT_FALSE(windows.log.contains("retail.enable")) << "the entry waits for the step sent again";
    // The choice sends the step at the moment of the fourth timeout, 9000 + 3000, without waiting
    // for another period.
    EXPECT_EQ(times(com).last(), 12000);
    EXPECT_EQ(frames(com).last(), frames(com).first());
    // The repeat does not start a new round of three resends: the next timeout, at 15000, opens
    // the dialog again, which makes 4 + 1 = 5 writes in total.
    service.expect("TDialog", choose(&TDialog::BtnErrOk));
    clock.advance(3000);
    EXPECT_EQ(shownSinceMark().size(), 2);
    EXPECT_EQ(com.written.size(), 5);
}

TEST_F(BillGiveUpTest, ThePrinterOnTcpIsResentThroughItsLink)
{
    link.konekcija = 1;
    stepUnanswered(4);
    EXPECT_TRUE(com.written.isEmpty());
    // At least one check of the reader for each of the four times the step was sent.
    EXPECT_GE(tcp.readerChecks, 4);
}

TEST_F(BillGiveUpTest, MirastClosesAnOpenDialogFirst)
{
    stepUnanswered(3);
    QSignalSpy closes(&dialogs.Dialog, &ModalModel::closeRequested);
    dialogs.Dialog.setShowing(true);
    // The count is taken inside the handler, while the dialog is being shown, because a count
    // after the advance could not tell an earlier close from one caused by the button. The -1
    // would reveal a handler that did not run.
    int closedBeforeShowing = -1;
    service.expect("TDialog", [&](ModalModel& m) {
        closedBeforeShowing = int(closes.count());
        static_cast<TDialog&>(m).BtnErrOk.click();
    });
    clock.advance(3000);
    EXPECT_EQ(closedBeforeShowing, 1);
}

TEST_F(TimeoutTest, TcpHalfReplyIsNotResent)
{
    link.ModelKase = 4;
    link.konekcija = 1;
    send([&] { link.Info(); });
    EXPECT_EQ(frames(tcp), (QList<QByteArray>{hex("5f20000d")}));
    // Three bytes without the closing 0d arrive before the first timeout; from then on neither a
    // resend nor a dialog follows, even after 60 seconds.
    tcp.arriveAfter(500, hex("5f2051"));
    clock.advance(60000);
    EXPECT_EQ(tcp.written.size(), 1);
    EXPECT_TRUE(shownSinceMark().isEmpty());
    // The unfinished bytes stay in the buffer until the next request, which empties it before its
    // own answer can come.
    EXPECT_EQ(link.rxCount, 3);
    send([&] { link.DatumVreme(); });
    EXPECT_EQ(link.rxCount, 0);
}

TEST_F(TimeoutTest, StartupCheckOfTheMirastDeviceFallsBackToTheTextProtocol)
{
    for (const bool configuration : {false, true}) {
        SCOPED_TRACE(configuration);
        com.written.clear();
        markDialogs();
        windows.configurationShowing = configuration;
        link.ModelKase = 2;
        windows.start.startupCheck = 1;
        windows.start.linkPhase = QStringLiteral("PRIJAVASTART");
        send([&] { link.PrijavaOperatera(1); });
        // The first timeout does not repeat the log-on but sends a different frame and clears the
        // phase, still without a window. The second one, 3000 ms later, reports the failure.
        clock.advance(3000);
        ASSERT_EQ(com.written.size(), 2);
        EXPECT_EQ(com.written[1].bytes, hex("5f000202110d"));
        EXPECT_EQ(windows.start.linkPhase, "");
        EXPECT_TRUE(shownSinceMark().isEmpty());

        if (configuration)
            service.expect("TDialogMain", ScriptedDialogService::press(&TDialogMain::Button1));
        else
            service.expect("TUputstvo", ScriptedDialogService::press(&TUputstvo::BitBtn1));
        clock.advance(3000);
        ASSERT_EQ(shownSinceMark().size(), 1);
        EXPECT_EQ(shownSinceMark()[0].window, configuration ? "TDialogMain" : "TUputstvo");
        if (configuration) {
            EXPECT_EQ(shownSinceMark()[0].title, "GRESKA");
            EXPECT_EQ(shownSinceMark()[0].text,
                      "Doslo je do prekida u komunikaciji.Provera da li je kasa fiskalizovana nije uspela. Proverite "
                      "kablove i da li je kasa u odgovarajucem rezimu rada!");
        }
        // The round without the configuration window runs first, so the expected count goes from 0
        // to 1 even if beeps add up over both rounds.
        EXPECT_EQ(service.beeps(), configuration ? 1 : 0);
        // The check stays marked as running here, whereas models 1, 4 and 5 in the next test end
        // it with 0.
        EXPECT_EQ(windows.start.startupCheck, 1);
        EXPECT_EQ(com.written.size(), 2);
        clock.advance(30000);
        EXPECT_EQ(com.written.size(), 2);
    }
}

TEST_F(TimeoutTest, StartupCheckOfTheOtherModelsEndsItAtTheInstructions)
{
    for (int model : {1, 4, 5}) {
        SCOPED_TRACE(model);
        markDialogs();
        link.ModelKase = model;
        windows.start.startupCheck = 1;
        send([&] { model == 4 ? link.Info() : link.CitanjeFM(); });
        service.expect("TUputstvo", ScriptedDialogService::press(&TUputstvo::BitBtn1));
        // One timeout is enough for these models: the instructions open after 3000 ms, with no
        // fallback request in between.
        clock.advance(3000);
        ASSERT_EQ(shownSinceMark().size(), 1);
        EXPECT_EQ(shownSinceMark()[0].window, "TUputstvo");
        EXPECT_EQ(windows.start.startupCheck, 0);
    }
}

TEST_F(TimeoutTest, UnansweredMirastLogOnEndsInItsOwnMessage)
{
    // In both phases the first timeout already ends the log-on. The text says "prekida" where the
    // general give-up says "problema", so the two messages must not be merged.
    for (const char* phase : {"PRIJAVA", "CITANJEART"}) {
        SCOPED_TRACE(phase);
        markDialogs();
        link.ModelKase = 2;
        windows.start.linkPhase = QString::fromLatin1(phase);
        send([&] { link.PrijavaOperatera(1); });
        service.expect("TDialog", choose(&TDialog::Button1));
        clock.advance(3000);
        ASSERT_EQ(shownSinceMark().size(), 1);
        EXPECT_EQ(shownSinceMark()[0].title, "Greska");
        EXPECT_EQ(shownSinceMark()[0].text, "Doslo je do prekida u komunikaciji!");
        EXPECT_EQ(windows.start.linkPhase, "");
    }
}

TEST_F(TimeoutTest, AFailedWriteIsShownEndsTheEventAndIsTreatedAsUnanswered)
{
    link.ModelKase = 1;
    // The code set here is the one that has to appear in the message text.
    com.failWith = 5;
    service.expectMessage();
    EXPECT_FALSE(event([&] { link.CitanjeOperatera(1); }));
    ASSERT_EQ(service.shown().size(), 1);
    EXPECT_EQ(service.last().window, "error");
    EXPECT_EQ(service.last().text, "Problem u komunikaciji sa kasom (win error code: 5)");
    // Writing works again before the timeout runs out, so the resend at 3000 ms gets through and
    // is the one frame counted.
    com.failWith = 0;
    clock.advance(3000);
    EXPECT_EQ(com.written.size(), 1);
}

} // namespace
} // namespace kasomir::test
