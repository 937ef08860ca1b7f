#include "device/replies/MirastReplies.h"

#include "device/Frames.h"
#include "device/link/TForm1.h"
#include "device/replies/MirastArticleJobs.h"
#include "device/replies/ReplyFrames.h"
#include "device/replies/StartupAnswers.h"

namespace kasomir {

namespace {

const QLatin1String signOnAtStart("PRIJAVASTART");
const QLatin1String fiscalMemoryRead("CITANJEFM");
const QLatin1String signOnAtMenu("PRIJAVA");
const QLatin1String articleProbe("CITANJEART");

// The text command of an article write.
constexpr quint8 ArticleWriteText = 0x85;

// Leaving programming mode is answered 5F 10 00 0D, taken by its first four bytes alone.
bool leftProgramming(const LinkState& link)
{
    return link.rxCount >= 4 && link.rxFrame[0] == 0x5F && link.rxFrame[1] == 0x10 && link.rxFrame[2] == 0x00
        && link.rxFrame[3] == 0x0D;
}

} // namespace

void MirastReplies::handle()
{
    if (link_.ModelKase == 2)
        code2();
    if (link_.ModelKase == 3)
        code3();
}

void MirastReplies::code2()
{
    if (textReply(link_, 0xFD))
        dailyReportDue(true);
    else if (textReply(link_, 0x00))
        programmingEntered(true);
    else if (textReply(link_, 0x20))
        status();
    else if (leftProgramming(link_))
        programmingLeft(true);
    else if (textReply(link_, 0x80))
        textArticle(false);
    else if (textReply(link_, ArticleWriteText))
        textArticle(true);
    else if (binaryReply(link_, 0x19))
        fiscalMemory();
    else if (binaryReply(link_, 0x16))
        articleRead();
    else if (binaryReply(link_, 0x20))
        generic();
}

void MirastReplies::code3()
{
    // Outside a start-up check a status answer is not taken: the next request empties it.
    if (textReply(link_, 0xFD))
        dailyReportDue(false);
    else if (textReply(link_, 0x00))
        programmingEntered(false);
    else if (checking() && textReply(link_, 0x20))
        status();
    else if (leftProgramming(link_))
        programmingLeft(false);
    else if (binaryReply(link_, 0x16))
        binaryArticle();
    else if (link_.saleInProgress == 0 && binaryReply(link_, 0x20))
        programmingAnswer();
    else if (binaryReply(link_, 0x20))
        saleAnswer();
}

void MirastReplies::takeText()
{
    link_.replyTaken();
    if (link_.dialogs.Dialog.showing())
        link_.dialogs.Dialog.close();
}

void MirastReplies::takeBinary()
{
    if (link_.dialogs.Dialog.showing())
        link_.dialogs.Dialog.close();
    link_.replyTaken();
    link_.frameSequence += 2;
}

bool MirastReplies::checking() const { return link_.windows.start->startupCheck == 1; }

void MirastReplies::dailyReportDue(bool code2)
{
    takeText();
    link_.emptyRx();
    // The device refused programming mode until the daily report is made; its status still
    // tells whether it is fiscalised.
    if (checking())
        sendStatusRequest();
    else if (code2)
        jobRefused();
}

void MirastReplies::jobRefused()
{
    if (link_.emptyDeviceJob) {
        link_.emptyDeviceJob = 0;
        showNotice(QStringLiteral("Upozorenje!"), QStringLiteral("Morate prvo uraditi dnevni izvestaj da bi ispraznili kasu!"));
        sendLeaveProgramming();
        return;
    }
    const QString limited = QStringLiteral("Nije uradjen dnevni izvestaj.Ogranicene mogucnosti!!");
    const bool writing = link_.writeTableJob || link_.writeAllJob;
    if (writing && link_.lastTextFrame.size() > 1 && quint8(link_.lastTextFrame[1]) == ArticleWriteText) {
        // The device takes no article before the daily report: writing the same row again
        // would be refused again, so the write job ends here.
        link_.writeTableJob = 0;
        link_.writeAllJob = 0;
        link_.fillEmptySlots = 0;
        showNotice(QStringLiteral("Greska"), limited);
        sendLeaveProgramming();
        return;
    }
    // The other jobs go on as far as the device allows; reading starts from an empty mirror.
    showNotice(QStringLiteral("Greska"), limited);
    if (!writing)
        link_.windows.mirror->emptyMirror();
    sendStatusRequest();
}

void MirastReplies::showNotice(const QString& naslov, const QString& tekst)
{
    TDialog& dialog = link_.dialogs.Dialog;
    dialog.Naslov.setCaption(naslov);
    dialog.tekst.setText(tekst);
    dialog.errorMode = 0;
    dialog.infoMode = 0;
    link_.PrikaziDialog();
}

void MirastReplies::programmingEntered(bool code2)
{
    takeText();
    if (code2)
        link_.programmingMode = 1;
    link_.emptyRx();
    // Reading all articles starts from an empty mirror; so does the start-up check, after
    // which sales wait until the articles are read from the device.
    if (code2 && link_.writeTableJob == 0 && link_.writeAllJob == 0 && link_.emptyDeviceJob == 0)
        link_.windows.mirror->emptyMirror();
    sendStatusRequest();
}

void MirastReplies::status()
{
    takeText();
    const bool fiscalised = replyByte(link_, 79) == 0xCC;
    link_.emptyRx();
    if (!checking()) {
        // Programming mode is on: the article window's job starts unless it was closed.
        if (link_.articleWindowClosed == 0 && jobs_)
            jobs_->start();
        return;
    }
    if (fiscalised)
        deviceFound(link_);
    // Whether fiscalised or not, the device leaves programming mode; its answer ends the check.
    sendLeaveProgramming();
}

void MirastReplies::programmingLeft(bool code2)
{
    takeText();
    link_.emptyRx();
    StartWindowState& start = *link_.windows.start;
    if (start.startupCheck != 1) {
        // A programming job has ended: the article window is free again.
        if (code2) {
            link_.windows.cursor->setDefault();
            link_.programmingMode = 0;
            link_.windows.articles->enableJobButtons(false);
        }
        return;
    }
    start.startupCheck = 0;
    if (code2)
        link_.programmingMode = 0;
    if (start.deviceReady == 0)
        showStartupError(link_, notFiscalisedText());
}

void MirastReplies::fiscalMemory()
{
    // Any answer in the binary protocol is taken as a fiscalised device.
    takeBinary();
    link_.emptyRx();
    link_.ModelKase = 3;
    link_.windows.start->startupCheck = 0;
    deviceFound(link_);
}

void MirastReplies::articleRead()
{
    takeBinary();
    StartWindowState& start = *link_.windows.start;
    if (start.linkPhase == articleProbe) {
        // The device reads its articles in the binary protocol: everything goes binary now.
        start.linkPhase.clear();
        link_.ModelKase = 3;
        link_.awaitingReply = 0;
    }
    link_.emptyRx();
}

void MirastReplies::generic()
{
    takeBinary();
    ++link_.stepIndex;
    giveEntryBack();

    StartWindowState& start = *link_.windows.start;
    if (start.linkPhase == signOnAtStart) {
        signOnAtStartup();
    } else if (start.linkPhase == signOnAtMenu) {
        // Whatever the log-on's result, the binary article read tells which protocol the
        // device programs in.
        start.linkPhase = articleProbe;
        link_.emptyRx();
        link_.CitanjeArtiklaMirast();
    } else if (start.linkPhase == articleProbe) {
        // The binary article read was refused: the device stays code 2.
        start.linkPhase.clear();
        link_.awaitingReply = 0;
        link_.emptyRx();
    } else if (bills_.connected()) {
        if (!bills_.interruptedStepAnswered())
            bills_.stepAnswered();
    } else {
        link_.emptyRx();
    }
}

void MirastReplies::signOnAtStartup()
{
    const bool accepted = link_.rxFrame[9] == 0xFF;
    link_.emptyRx();
    if (!accepted) {
        startupCheckFailed(link_, QStringLiteral("Provera da li je kasa fiskalizovana nije uspela. Prebacite kasu u "
                                                 "SETUP rezim i startujte program ponovo!"));
        return;
    }
    link_.windows.start->linkPhase = fiscalMemoryRead;
    link_.CitanjeFMMirast();
}

void MirastReplies::programmingAnswer()
{
    takeBinary();
    // The main menu's log-on is answered; a later time-out belongs to whatever is awaited then.
    if (link_.windows.start->linkPhase == signOnAtMenu)
        link_.windows.start->linkPhase.clear();
    if (jobs_)
        jobs_->jobAnswered();
    else
        link_.emptyRx();
}

void MirastReplies::textArticle(bool written)
{
    takeText();
    if (!jobs_)
        link_.emptyRx();
    else if (written)
        jobs_->textArticleWritten();
    else
        jobs_->textArticleRead();
}

void MirastReplies::binaryArticle()
{
    takeBinary();
    if (jobs_)
        jobs_->binaryArticleRead();
    else
        link_.emptyRx();
}

void MirastReplies::saleAnswer()
{
    takeBinary();
    link_.awaitingReply = 0;
    if (!bills_.connected()) {
        link_.emptyRx();
        return;
    }
    if (bills_.interruptedStepAnswered())
        return;
    if (link_.ignoreNextAck) {
        // The answer to the sales screen's opening sign-on, whatever it says.
        giveEntryBack();
        link_.ignoreNextAck = 0;
        link_.emptyRx();
        return;
    }
    if (link_.saleNewArticle || link_.saleChangedArticle || link_.saleBarcodeRelease || link_.salePriceChange) {
        bills_.saleWriteAnswered();
        return;
    }
    giveEntryBack();
    ++link_.stepIndex;
    bills_.stepAnswered();
}

void MirastReplies::giveEntryBack()
{
    link_.windows.retail->enableEntry();
    if (link_.windows.retail->isVisible())
        link_.FokusUnos();
}

void MirastReplies::sendStatusRequest() { link_.writeComPort(textFrame(0x20, {})); }

void MirastReplies::sendLeaveProgramming() { link_.writeComPort(textFrame(0x10, {})); }

} // namespace kasomir
