#include "device/books/BillBooks.h"

#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/books/StepTransaction.h"
#include "device/link/TForm1.h"

#include <sqlite3.h>

namespace kasomir {

KeptStep BillBooks::keptStep(KeptStep::Kind kind, const racun* line) const
{
    KeptStep step{kind, link_.ModelKase, currentBill(), std::nullopt, std::nullopt};
    if (line)
        step.line = *line;
    return step;
}

void BillBooks::bookKeptStep(const KeptStep& step)
{
    const bool finishes = step.kind == KeptStep::Kind::CompletingPayment || step.kind == KeptStep::Kind::Closing
        || step.kind == KeptStep::Kind::ClosingWithPayment
        || (step.kind == KeptStep::Kind::PrinterRest && step.brojFiskalnog);
    StepTransaction transaction(dm_, {&dm_.racuni, &dm_.prodato, &dm_.artikli, &dm_.rate, &dm_.stost, &dm_.stolovi});
    bookStep(step);
    if (step.bill.table && finishes)
        asBill(step.bill, [&] { ZavrsiPrekinutiRacun(step.bill.godina, step.bill.broj, step.brojFiskalnog); });
    transaction.commit();
}

void BillBooks::asBill(const StepBill& bill, const std::function<void()>& booking)
{
    struct BillBack {
        std::optional<StepBill>& booking;
        std::optional<StepBill> before;
        ~BillBack() { booking = before; }
    } back{booking_, booking_};
    booking_ = bill;
    booking();
}

bool BillBooks::takesWrites()
{
    // Inside a transaction the lock is ours already.
    if (!sqlite3_get_autocommit(dm_.kasadb.handle()))
        return true;
    try {
        dm_.kasadb.execute(QStringLiteral("BEGIN IMMEDIATE"));
        dm_.kasadb.execute(QStringLiteral("ROLLBACK"));
        return true;
    } catch (const DataError&) {
        return false;
    }
}

void BillBooks::bookStep(const KeptStep& step)
{
    const bool record = step.line && (step.line->vrsta == 200 || step.line->vrsta == 300);
    if (step.kind == KeptStep::Kind::Record && !record)
        return;
    asBill(step.bill, [&] { bookInto(step); });
}

void BillBooks::bookInto(const KeptStep& step)
{
    StepTransaction transaction(dm_, {&dm_.racuni, &dm_.prodato, &dm_.artikli, &dm_.rate});
    switch (step.kind) {
    case KeptStep::Kind::Record:
        if (step.line->vrsta == 200)
            UpisStavke(*step.line);
        else
            bookPayment(*step.line, step.model);
        break;
    case KeptStep::Kind::CompletingPayment:
        if (step.line)
            bookCompletingPayment(*step.line);
        oznaciZavrsen(year(), broj(), step.brojFiskalnog);
        break;
    case KeptStep::Kind::ClosingWithPayment:
        if (step.line)
            bookPayment(*step.line, step.model);
        [[fallthrough]];
    case KeptStep::Kind::Closing:
        bookClosing(step.line, step.bill.table);
        oznaciZavrsen(year(), broj(), std::nullopt);
        break;
    case KeptStep::Kind::PrinterRest:
        bookRestAsCash();
        // The status report after the end gave the receipt's number while the step waited.
        if (step.brojFiskalnog)
            oznaciZavrsen(year(), broj(), step.brojFiskalnog);
        break;
    }
    transaction.commit();
}

void BillBooks::bookPayment(const racun& payment, int model)
{
    // Code 3 writes no cash RATE row for a payment that carries no cash part of the bill;
    // the cash handed over still counts in RACUNI.GOTOVINA.
    if (model != 3 || payment.nacinPlacanja != 0 || payment.gotovina != 0) {
        UpisUplate(payment);
        return;
    }
    if (locateBill(year(), broj())) {
        Table& r = dm_.racuni;
        r.edit();
        r.field("GOTOVINA").setValue(r.field("GOTOVINA").asFloat() + payment.iznosPlacanja);
        r.post();
    }
}

void BillBooks::bookCompletingPayment(const racun& payment)
{
    if (payment.nacinPlacanja != 0) {
        UpisUplate(payment);
        return;
    }
    // Cash: the bill's cash total is what the lines leave after cheque and card, not what
    // was handed over; its RATE row carries the cash part of the bill, and none when that is 0.
    ObracunGotovine();
    if (payment.gotovina != 0) {
        racun cash = payment;
        cash.iznosPlacanja = 0;
        UpisUplate(cash);
    } else if (dm_.racuni.editing()) {
        dm_.racuni.post();
    }
}

void BillBooks::bookClosing(const std::optional<racun>& closing, bool table)
{
    if (!closing)
        return;
    Table& r = dm_.racuni;
    const auto add = [&](const char* column) {
        if (!locateBill(year(), broj()))
            return;
        r.edit();
        r.field(column).setValue(r.field(column).asFloat() + closing->iznosPlacanja);
    };
    switch (closing->nacinPlacanja) {
    case 0:
        // The cash part is what the lines leave after cheque and card. A table bill's end
        // record carries it, and it is booked as a payment like every other.
        ObracunGotovine();
        if (table && closing->gotovina != 0) {
            racun cash = *closing;
            cash.vrsta = 300;
            cash.iznosPlacanja = 0;
            UpisUplate(cash);
        }
        break;
    case 1:
        add("CEK");
        break;
    case 2:
        add("KARTICA");
        break;
    default:
        break;
    }
    if (r.editing())
        r.post();
}

void BillBooks::bookRestAsCash()
{
    ObracunGotovine();
    const double rest = OstatakIznosa(year(), broj());
    if (rest != 0) {
        racun cash;
        cash.vrsta = 300;
        cash.nacinPlacanja = 0;
        cash.gotovina = rest;
        UpisUplate(cash);
    } else if (dm_.racuni.editing()) {
        dm_.racuni.post();
    }
}

} // namespace kasomir
