/*
 * Sorts each complete binary reply by its code at byte 7 and passes it to the start-up check, a
 * table read, an article job, the sale-time article check or the bill steps. A reply whose handler
 * is not connected is left in the buffer with the time-out running. For single commands the link
 * is cleared before the handler runs, since the handler may send the next command.
 */
#include "device/replies/CashRegisterReplies.h"

#include "data/TfrmArtMain.h"
#include "device/check/ArticleCheck.h"
#include "device/link/TForm1.h"
#include "device/replies/ArticleJobs.h"
#include "device/replies/ReplyFrames.h"
#include "device/replies/StartupAnswers.h"
#include "device/replies/StepChoices.h"
#include "device/replies/TableReads.h"

#include <algorithm>

namespace kasomir {

namespace {

constexpr quint8 FiscalMemoryReply = 0x7F;
constexpr quint8 StepReply = 0x1F;
constexpr quint8 ClosedReply = 0x1C;
constexpr quint8 ArticleWrittenReply = 0x74;
constexpr quint8 OperatorReply = 0x75;
constexpr quint8 TaxRateReply = 0x6B;
constexpr quint8 ArticleReply = 0x73;

} // namespace

void CashRegisterReplies::connectBills(TfrmArtMain& dm, BillBooks& books, ArticleCheck& check)
{
    dm_ = &dm;
    books_ = &books;
    check_ = &check;
    // The path is asked for through a function, so it is looked up when needed; dm must outlive
    // this object.
    pending_.connect(books, [&dm] { return dm.putanjaBaze(); });
}

void CashRegisterReplies::connectJobs(TableReads& tables, ArticleJobs& articles)
{
    tables_ = &tables;
    articles_ = &articles;
}

void CashRegisterReplies::handle()
{
    if (!link_.binaryReplyComplete())
        return;
    const quint8 code = link_.rxFrame[7];
    if (code == FiscalMemoryReply) {
        fiscalMemory();
        return;
    }
    if (commandReplyHandled(code)) {
        commandAnswered(code);
        return;
    }
    if (code != StepReply && code != ClosedReply)
        return;
    if (!books_)
        return;
    if (code == StepReply)
        stepAnswered();
    else
        receiptClosed();
}

void CashRegisterReplies::take()
{
    link_.replyTaken();
    link_.frameSequence += 2;
}

bool CashRegisterReplies::restaurant() const { return link_.windows.start && link_.windows.start->RezimRestoran; }

racun* CashRegisterReplies::record(qint32 index)
{
    // A negative or too large index gives null, which callers have to check.
    if (index < 0 || index >= qint32(link_.StavkeRacuna.size()))
        return nullptr;
    return &link_.StavkeRacuna[size_t(index)];
}

// In restaurant mode the step is the record at stepIndex and may be null; otherwise it is
// TekucaStavka, which always exists.
racun* CashRegisterReplies::currentStep() { return restaurant() ? record(link_.stepIndex) : &link_.TekucaStavka; }

void CashRegisterReplies::fiscalMemory()
{
    take();
    // A device that was never fiscalised holds only 0xFF in its fiscal identity.
    const auto identity = link_.rxFrame.begin() + 20;
    // One byte other than 0xFF among bytes 20 to 37 is enough to count as fiscalised.
    const bool fiscalised = std::any_of(identity, identity + 18, [](quint8 b) { return b != 0xFF; });
    link_.emptyRx();
    link_.windows.start->startupCheck = 0;
    if (fiscalised)
        deviceFound(link_);
    else
        startupCheckFailed(link_, notFiscalisedText());
}

bool CashRegisterReplies::commandReplyHandled(quint8 code) const
{
    switch (code) {
    case OperatorReply:
    case TaxRateReply:
        return tables_ != nullptr;
    case ArticleReply:
        return articles_ != nullptr;
    case ArticleWrittenReply:
        // A write acknowledgement has two possible owners: a running job, or else the sale-time
        // check, which comes connected together with the books.
        return ArticleJobs::running(link_) ? articles_ != nullptr : books_ != nullptr;
    default:
        return false;
    }
}

void CashRegisterReplies::commandAnswered(quint8 code)
{
    // Only the command in flight goes on with its job or its sale. A command the time-out
    // gave up (the time-out is off then, and its frame forgotten) goes on with nothing when
    // its answer comes at last.
    const bool awaited = link_.TimerKasa.enabled() && link_.awaitingReply == 1 && link_.savedCommandFrame[7] == code;
    // The handler works on a copy because the buffer is emptied before it runs. The awaited test
    // above has to come before take, which stops the time-out it looks at.
    const RxFrame reply = link_.rxFrame;
    take();
    link_.emptyRx();
    link_.awaitingReply = 0;
    // A late answer is still taken out of the buffer, but starts no further step.
    if (!awaited)
        return;
    switch (code) {
    case OperatorReply:
        tables_->operatorRead(reply);
        break;
    case TaxRateReply:
        tables_->taxRateRead(reply);
        break;
    case ArticleReply:
        articles_->articleRead(reply);
        break;
    default:
        // Repeats the test of commandReplyHandled, so the handler called is the one checked for
        // null there.
        if (ArticleJobs::running(link_))
            articles_->articleWritten();
        else
            check_->completeSaleWrite();
        break;
    }
}

void CashRegisterReplies::send(racun& step)
{
    // The end record of a table bill goes out as a payment with its own type and amount.
    if (step.vrsta == -1)
        link_.Placanje(step);
    else
        sendStepRecord(link_, step);
}

} // namespace kasomir
