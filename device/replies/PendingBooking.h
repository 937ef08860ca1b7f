#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace kasomir {

class TForm1;

// A bill step the device has acknowledged must end up in the books. When the database refuses
// to book it (locked, read-only, full), the bill stops there: the cashier is told, nothing more
// is sent for it, and the booking is tried again on the link's clock; once it lands the bill
// goes on where it stopped.
class PendingBooking {
public:
    static constexpr int RetryMs = 2000;

    explicit PendingBooking(TForm1& link) : link_(link) {}
    ~PendingBooking();
    PendingBooking(const PendingBooking&) = delete;
    PendingBooking& operator=(const PendingBooking&) = delete;

    // Books the step and goes on with then; when the database refuses, goes on only once a
    // later try has booked it.
    void book(std::function<void()> booking, std::function<void()> then);
    bool pending() const { return static_cast<bool>(booking_); }
    // Runs next at once, or after what waits for the booking when one is pending.
    void after(std::function<void()> next);

    // What the cashier is told; the database's reason when it gave one.
    static QString refusedText(const QString& reason);

private:
    // The database's reason when it refused the booking.
    std::optional<QString> attempt();
    void goOn();
    void retryLater();

    TForm1& link_;
    std::function<void()> booking_;
    std::function<void()> then_;
    quint64 retry_ = 0;
};

} // namespace kasomir
