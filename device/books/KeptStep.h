#pragma once

#include "device/link/Racun.h"

#include <QDateTime>

#include <optional>

namespace kasomir {

// The bill an acknowledged step belongs to, as far as booking the step needs it, and the moment
// the device acknowledged the step: a step booked later is booked into this bill at this time.
struct StepBill {
    qint32 broj = 0;
    qint32 godina = 0;
    QDateTime vreme;
    // A table bill.
    bool table = false;
    // SIFOPER and BRSTOLA of the bill's row when the step is its first line.
    qint32 sifoper = 0;
    qint32 brstola = 0;

    bool operator==(const StepBill&) const = default;
};

// A bill step the device acknowledged, with everything its booking needs.
struct KeptStep {
    enum class Kind {
        // A sale line, void line or payment: the record's kind says which.
        Record = 1,
        // The payment that completed the receipt of a cash register: the bill is finished with
        // the fiscal receipt number.
        CompletingPayment = 2,
        // The end of a bill on the Mirast device, with the bill's closing record when it has one:
        // the payment sums, and the bill is finished.
        Closing = 3,
        // The fiscal printer's end of receipt: the payment sums, and what the payments leave
        // unpaid booked as cash; with the fiscal receipt number the bill is finished too.
        PrinterRest = 4,
        // The end command on the Mirast device that took the bill's last payment with it: the
        // payment, then the end as Closing with the payment as the closing record.
        ClosingWithPayment = 5,
    };

    Kind kind = Kind::Record;
    // The device model whose rules book the step.
    int model = 0;
    StepBill bill;
    std::optional<racun> line;
    std::optional<quint32> brojFiskalnog;
};

} // namespace kasomir
