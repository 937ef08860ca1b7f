/*
 * Holds back a bill until its last acknowledged step is in the books. A step is tried at once;
 * when that is refused it goes to the kept-steps file, the retail entry is disabled and a timer
 * repeats the attempt every two seconds. Both paths leave through goOn, which drops the step and
 * its file copy and then runs the stored continuation. One step waits at a time, and whatever
 * comes meanwhile is chained behind it.
 */
#include "device/replies/PendingBooking.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "device/books/BillBooks.h"
#include "device/books/KeptStepsFile.h"
#include "device/link/TForm1.h"

namespace kasomir {

PendingBooking::~PendingBooking()
{
    // The timer's callback holds this object, so it must not fire after destruction.
    if (retry_)
        link_.scheduler.cancel(retry_);
}

void PendingBooking::connect(BillBooks& books, std::function<QString()> databaseFolder)
{
    books_ = &books;
    databaseFolder_ = std::move(databaseFolder);
}

QString PendingBooking::refusedText(const QString& reason)
{
    return QStringLiteral("Baza podataka ne prihvata upis%1. Kasa je prihvatila poslednju stavku racuna, a ona jos nije "
                          "upisana. Racun je zaustavljen; upis se ponavlja i racun se nastavlja cim upis uspe.")
        .arg(reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason));
}

void PendingBooking::book(KeptStep step, std::function<void()> then)
{
    if (pending()) {
        // The queued call runs after goOn has cleared the first step, so steps are booked in the
        // order they came.
        after([this, step = std::move(step), then = std::move(then)] { book(step, then); });
        return;
    }
    step_ = std::move(step);
    then_ = std::move(then);
    if (const std::optional<QString> refused = attempt()) {
        keep();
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
    // then_ may be empty, as when a caller passes {} to book, and calling an empty std::function
    // throws.
    then_ = [first = std::move(then_), next = std::move(next)] {
        if (first)
            first();
        next();
    };
}

void PendingBooking::finishesWith(quint32 brojFiskalnog)
{
    if (!pending() || step_->kind != KeptStep::Kind::PrinterRest)
        return;
    step_->brojFiskalnog = brojFiskalnog;
    if (!kept_)
        return;
    const KeptStepsFile file(databaseFolder_());
    if (const QString why = file.keepOnly({*step_}); !why.isEmpty())
        qWarning("The fiscal receipt number %u of bill %d cannot be kept in \"%s\": %s", brojFiskalnog, step_->bill.broj,
                 qUtf8Printable(file.path()), qUtf8Printable(why));
}

// No value means booked; an empty string still means refused, only without a reason to show.
std::optional<QString> PendingBooking::attempt()
{
    try {
        books_->bookStep(*step_);
        return std::nullopt;
    } catch (const DataError& e) {
        return e.message();
    } catch (const SilentAbort&) {
        // A table's rule has already said what it refused.
        return QString();
    }
}

void PendingBooking::keep()
{
    const KeptStepsFile file(databaseFolder_());
    if (const QString why = file.append(*step_); !why.isEmpty()) {
        qWarning("An acknowledged step of bill %d cannot be kept in \"%s\" for the next start: %s", step_->bill.broj,
                 qUtf8Printable(file.path()), qUtf8Printable(why));
        return;
    }
    kept_ = true;
}

void PendingBooking::goOn()
{
    // Cleared before the continuation runs: a book call inside it would otherwise find this step
    // pending and queue itself.
    step_.reset();
    if (std::exchange(kept_, false)) {
        const KeptStepsFile file(databaseFolder_());
        if (const QString why = file.keepOnly({}); !why.isEmpty())
            qWarning("\"%s\" cannot be removed after its step was booked: %s", qUtf8Printable(file.path()),
                     qUtf8Printable(why));
    }
    if (const std::function<void()> next = std::exchange(then_, nullptr))
        next();
}

void PendingBooking::retryLater()
{
    retry_ = link_.scheduler.singleShot(RetryMs, [this] {
        retry_ = 0;
        link_.runLinkEvent([this] {
            if (!step_)
                return;
            if (!books_->takesWrites() || attempt()) {
                retryLater();
                return;
            }
            // Enabled before goOn, because the continuation may book a further step whose refusal
            // disables the entry again.
            link_.windows.retail->enableEntry();
            if (link_.windows.retail->isVisible())
                link_.windows.retail->focusEntry();
            goOn();
        });
    });
}

} // namespace kasomir
