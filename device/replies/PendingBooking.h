#pragma once

#include "device/books/KeptStep.h"

#include <QString>

#include <functional>
#include <optional>

namespace kasomir {

class BillBooks;
class TForm1;

// A bill step the device has acknowledged must end up in the books. When the database refuses
// to book it (locked, read-only, full), the bill stops there: the step is kept in the database
// folder's KeptStepsFile, the cashier is told, nothing more is sent for the bill, and the booking
// is tried again on the link's clock; once it lands the kept step is dropped and the bill goes on
// where it stopped. A program that ends before then leaves the step kept for the next start.
class PendingBooking {
public:
    static constexpr int RetryMs = 2000;

    explicit PendingBooking(TForm1& link) : link_(link) {}
    ~PendingBooking();
    PendingBooking(const PendingBooking&) = delete;
    PendingBooking& operator=(const PendingBooking&) = delete;

    // The bookkeeping that books the steps, and the database folder the kept steps go to.
    void connect(BillBooks& books, std::function<QString()> databaseFolder);

    // Books the step and goes on with then; when the database refuses, goes on only once a
    // later try has booked it.
    void book(KeptStep step, std::function<void()> then);
    bool pending() const { return step_.has_value(); }
    // Runs next at once, or after what waits for the booking when one is pending.
    void after(std::function<void()> next);
    // The device closed the receipt of the step waiting for its booking under that fiscal
    // number: the step, and the one kept for the next start, finish the bill with it too.
    void finishesWith(quint32 brojFiskalnog);

    // What the cashier is told; the database's reason when it gave one.
    static QString refusedText(const QString& reason);

private:
    // The database's reason when it refused the booking.
    std::optional<QString> attempt();
    void keep();
    void goOn();
    void retryLater();

    TForm1& link_;
    BillBooks* books_ = nullptr;
    std::function<QString()> databaseFolder_;
    std::optional<KeptStep> step_;
    bool kept_ = false;
    std::function<void()> then_;
    quint64 retry_ = 0;
};

} // namespace kasomir
