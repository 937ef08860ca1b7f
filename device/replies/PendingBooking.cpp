#include "device/replies/PendingBooking.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "device/link/TForm1.h"

namespace kasomir {

PendingBooking::~PendingBooking()
{
    if (retry_)
        link_.scheduler.cancel(retry_);
}

QString PendingBooking::refusedText(const QString& reason)
{
    return QStringLiteral("Baza podataka ne prihvata upis%1. Kasa je prihvatila poslednju stavku racuna, a ona jos nije "
                          "upisana. Racun je zaustavljen; upis se ponavlja i racun se nastavlja cim upis uspe.")
        .arg(reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason));
}

void PendingBooking::book(std::function<void()> booking, std::function<void()> then)
{
    if (pending()) {
        after([this, booking = std::move(booking), then = std::move(then)] { book(booking, then); });
        return;
    }
    booking_ = std::move(booking);
    then_ = std::move(then);
    if (const std::optional<QString> refused = attempt()) {
        link_.windows.retail->disableEntry();
        link_.dialogs.showMessage(QStringLiteral("GRESKA"), refusedText(*refused));
        retryLater();
        return;
    }
    goOn();
}

void PendingBooking::after(std::function<void()> next)
{
    if (!pending()) {
        next();
        return;
    }
    then_ = [first = std::move(then_), next = std::move(next)] {
        if (first)
            first();
        next();
    };
}

std::optional<QString> PendingBooking::attempt()
{
    try {
        booking_();
        return std::nullopt;
    } catch (const DataError& e) {
        return e.message();
    } catch (const SilentAbort&) {
        // A table's rule has already said what it refused.
        return QString();
    }
}

void PendingBooking::goOn()
{
    booking_ = nullptr;
    if (const std::function<void()> next = std::exchange(then_, nullptr))
        next();
}

void PendingBooking::retryLater()
{
    retry_ = link_.scheduler.singleShot(RetryMs, [this] {
        retry_ = 0;
        link_.runLinkEvent([this] {
            if (!booking_)
                return;
            if (attempt()) {
                retryLater();
                return;
            }
            link_.windows.retail->enableEntry();
            if (link_.windows.retail->isVisible())
                link_.windows.retail->focusEntry();
            goOn();
        });
    });
}

} // namespace kasomir
