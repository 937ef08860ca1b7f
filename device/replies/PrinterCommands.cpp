#include "device/replies/PrinterReplies.h"

#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "data/mirror/ArticleMirror.h"
#include "device/books/BillBooks.h"
#include "device/check/ArticleCheck.h"
#include "device/link/TForm1.h"
#include "device/replies/PrinterAnswers.h"

namespace kasomir {

namespace {

constexpr int ReportWaitMs = 5000;
constexpr quint8 ClearTotalsCommand = 0x12;
constexpr quint8 DisplayCommand = 0x1D;
constexpr int ArticleNumber = 16;
constexpr int ArticleFlags = 24;
constexpr quint8 ArticleCreated = 0x07;
constexpr quint8 PriceChanged = 0x02;

} // namespace

void PrinterReplies::commandAnswer()
{
    using namespace printer;
    takeBinary();
    link_.windows.start->startStatusCheck = 0;
    const quint8 command = replyByte(link_, CommandAnswered);
    settleByCommand(command, replyByte(link_, Result) == Executed);
    // The end and the void of a receipt keep the entry until the printer reports the receipt closed.
    if (command != EndCommand && command != VoidReceiptCommand)
        focusRetailEntry();
    if (replyByte(link_, Result) != Executed) {
        commandRefused(command);
        return;
    }
    // A receipt the sign-on opened stays empty until a line, a payment, its end or void, a
    // report or a free-text document goes to the printer.
    if (command == SignOnCommand)
        link_.signOnReceiptOpen = replyByte(link_, PrinterState) == 2;
    else if (command == SaleCommand || command == VoidLineCommand || command == PaymentCommand || command == EndCommand
             || command == VoidReceiptCommand || command == ReportCommand
             || (command >= FreeTextLineCommand && command <= FreeTextBeginCommand))
        link_.signOnReceiptOpen = false;

    if (link_.auxCommandPending) {
        auxiliaryAnswered(command);
    } else if (command == ClearTotalsCommand) {
        link_.emptyRx();
        if (link_.windows.cursor)
            link_.windows.cursor->setDefault();
    } else if (link_.reportRunning) {
        // The report is being printed: its end is asked for when the printer has had time.
        link_.emptyRx();
        link_.scheduler.pause(ReportWaitMs);
        link_.GetStatus();
    } else if (link_.saleBarcodeRelease || link_.writeTableJob || link_.writeAllJob || link_.emptyDeviceJob) {
        // The article jobs go on from their own answers; this one stays in the buffer.
    } else {
        billStepAnswered(command);
    }
}

void PrinterReplies::auxiliaryAnswered(quint8 command)
{
    using namespace printer;
    auto& lines = link_.freeTextLines;
    link_.emptyRx();
    switch (command) {
    case FreeTextBeginCommand:
        lines[0].sent = 1;
        link_.FreeTextPrint(lines[0].text, quint8(lines[0].bold));
        break;
    case FreeTextLineCommand:
        for (freetext& line : lines) {
            if (line.number == 0) {
                link_.FreeTextEnd();
                break;
            }
            if (!line.sent) {
                line.sent = 1;
                link_.FreeTextPrint(line.text, quint8(line.bold));
                break;
            }
        }
        break;
    case DrawerCommand:
        link_.auxCommandPending = 0;
        if (books_->PokreniDisplej)
            books_->PokreniDisplej();
        break;
    case DisplayCommand:
        for (display& entry : link_.displayLines) {
            if (entry.row == 0) {
                link_.auxCommandPending = 0;
                link_.displayJob = 0;
                break;
            }
            if (!entry.sent) {
                entry.sent = 1;
                link_.LcdShow(entry.text, entry.row - 1);
                break;
            }
        }
        break;
    default:
        link_.auxCommandPending = 0;
        break;
    }
    if (!link_.auxCommandPending && signOnDue_) {
        signOnDue_ = false;
        link_.PrijavaOperatera(quint8(sales_->BrojOperatera));
    }
}

void PrinterReplies::billStepAnswered(quint8 command)
{
    using namespace printer;
    const bool table = restaurant();
    const auto record = [this](qint32 index) -> racun* {
        return index >= 0 && index < qint32(link_.StavkeRacuna.size()) ? &link_.StavkeRacuna[size_t(index)] : nullptr;
    };
    const racun line = currentLine();
    // A table bill goes on with its next record: the next line through the article check,
    // the next payment, the end.
    const auto nextRecord = [this, record]() -> racun* {
        ++link_.stepIndex;
        return record(link_.stepIndex);
    };

    try {
        switch (command) {
        case SignOnCommand:
            link_.emptyRx();
            if (table)
                if (racun* next = nextRecord(); next && link_.billSending)
                    check_->Provera(*next);
            break;
        case SaleCommand:
        case VoidLineCommand:
            updateMirror(line);
            link_.emptyRx();
            // The next line goes once this one is booked.
            pending_.book(books_->keptStep(KeptStep::Kind::Record, &line),
                          [table, nextRecord, this] {
                              if (table)
                                  if (racun* next = nextRecord())
                                      check_->Provera(*next);
                          });
            break;
        case PaymentCommand:
            link_.emptyRx();
            pending_.book(books_->keptStep(KeptStep::Kind::Record, &line),
                          [table, nextRecord, this] {
                              // The cash that "Zbir" sent was the bill's last payment: its receipt ends now.
                              if (!table && link_.endSent) {
                                  link_.endSent = 0;
                                  link_.KrajRacuna();
                              }
                              if (table) {
                                  if (racun* next = nextRecord()) {
                                      if (next->vrsta == 300)
                                          link_.Placanje(*next);
                                      else if (next->vrsta == -1)
                                          link_.KrajRacuna();
                                  }
                              }
                          });
            break;
        case EndCommand:
            receiptEnded();
            break;
        case VoidReceiptCommand:
            link_.TimerKasa.setEnabled(false);
            link_.emptyRx();
            link_.saleInProgress = 0;
            link_.billSending = 0;
            link_.endSent = 0;
            // A settled bill is voided in the books once the printer reports the receipt closed.
            if (settling_ != Settling::Voided)
                books_->Storniraj(link_.replyYear(), sales_->BrojRacuna);
            break;
        default:
            break;
        }
    } catch (const DataError& e) {
        // The printer has the step; the bill goes on, and the user is told what the database refused.
        link_.dialogs.service.error(e.message());
    }
}

racun PrinterReplies::currentLine() const
{
    if (!restaurant())
        return link_.TekucaStavka;
    const qint32 i = link_.stepIndex;
    return i >= 0 && i < qint32(link_.StavkeRacuna.size()) ? link_.StavkeRacuna[size_t(i)] : racun{};
}

void PrinterReplies::updateMirror(const racun& line)
{
    if (!mirror_ || !mirrorFile_)
        return;
    const quint8 flags = replyByte(link_, ArticleFlags);
    QString refused;
    if ((flags & ArticleCreated) == ArticleCreated) {
        MirrorRow row;
        row.KSIFRA = line.sifra;
        row.SIFRA = qFromLittleEndian<quint16>(link_.rxFrame.data() + ArticleNumber);
        row.BARKOD = line.barkod;
        row.NAZIV = line.naziv;
        row.CENA = line.cena;
        row.PORESKA_GRUPA = qint16(line.poreskaGrupa);
        refused = mirror_->append(row);
    } else if (flags & PriceChanged) {
        const int pos = mirror_->findSifra(line.sifraKasa);
        // A device article number the mirror does not hold changes nothing.
        if (pos < 0)
            return;
        mirror_->setPosition(pos);
        MirrorRow row = mirror_->current();
        row.CENA = line.cena;
        refused = mirror_->setCurrent(row);
    } else {
        return;
    }
    if (refused.isEmpty())
        refused = mirrorFile_->save(*mirror_);
    // The printer has the line; the user learns that the mirror does not follow it.
    if (!refused.isEmpty())
        link_.dialogs.service.error(refused);
}

void PrinterReplies::receiptEnded()
{
    link_.emptyRx();
    link_.saleInProgress = 0;
    link_.billSending = 0;
    // A final payment the printer refused must not end the next bill's receipt.
    link_.endSent = 0;
    // A settled bill is booked whole once the printer reports the receipt closed.
    if (settling_ == Settling::Ended)
        return;
    // The payment sums of the bill; what the payments leave unpaid the printer took as cash.
    pending_.book(books_->keptStep(KeptStep::Kind::PrinterRest, nullptr), {});
}

} // namespace kasomir
