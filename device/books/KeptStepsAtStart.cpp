/*
 * Replays the kept steps through BillBooks in file order and sums up the outcome in one text for
 * the user, where an empty text means selling may begin. The first refusal ends the run, because
 * later steps may belong to the same bill as the refused one. The file is changed only after
 * booking, down to the steps still unbooked, and is removed when none are left.
 */
#include "device/books/KeptStepsAtStart.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "device/books/BillBooks.h"
#include "device/books/KeptStepsFile.h"

namespace kasomir {

namespace {

// An empty reason drops the bracketed part. Both values go in through one arg call, so a "%2"
// inside a database message is not taken for the place of the path.
QString notBookedText(const QString& path, const QString& reason)
{
    return QStringLiteral("Baza podataka ne prihvata upis%1. Kasa je prihvatila stavke racuna koje jos nisu upisane; "
                          "sacuvane su u \"%2\" i upisace se pri sledecem pokretanju programa. Do tada prodaja nije "
                          "moguca.")
        .arg(reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason), path);
}

} // namespace

QString knjiziSacuvaneKorake(BillBooks& books, const QString& folder)
{
    const KeptStepsFile file(folder);
    if (!file.exists())
        return {};
    const KeptStepsFile::Read kept = file.read();
    if (!kept.error.isEmpty()) {
        qWarning("\"%s\" cannot be read: %s", qUtf8Printable(file.path()), qUtf8Printable(kept.error));
        return QStringLiteral("Datoteka \"%1\" sa stavkama racuna koje je kasa prihvatila ne moze da se procita (%2). "
                              "Prodaja nije moguca.")
            .arg(file.path(), kept.error);
    }
    for (const QString& line : kept.passedOver)
        qWarning("%s", qUtf8Printable(line));

    for (qsizetype i = 0; i < kept.steps.size(); ++i) {
        std::optional<QString> refused;
        try {
            books.bookKeptStep(kept.steps[i]);
        } catch (const DataError& e) {
            refused = e.message();
        } catch (const SilentAbort&) {
            // A silent abort is a refusal too: the optional is set but holds an empty text, so the
            // run stops and the user text gives no reason.
            refused = QString();
        }
        if (refused) {
            qWarning("Step %d of \"%s\" (bill %d) is refused by the database: %s", int(i + 1), qUtf8Printable(file.path()),
                     kept.steps[i].bill.broj, qUtf8Printable(*refused));
            // With the third of five steps refused (i = 2), steps 3 to 5 are written back, so the
            // first two are not booked twice. With i = 0 and nothing passed over, the file already
            // holds just these steps.
            if (i > 0 || !kept.passedOver.isEmpty())
                if (const QString why = file.keepOnly(kept.steps.mid(i)); !why.isEmpty())
                    qWarning("\"%s\" cannot be written: %s", qUtf8Printable(file.path()), qUtf8Printable(why));
            return notBookedText(file.path(), *refused);
        }
    }
    if (const QString why = file.keepOnly({}); !why.isEmpty()) {
        // Left in place, the steps would be booked a second time at the next start.
        qWarning("\"%s\" cannot be removed: %s", qUtf8Printable(file.path()), qUtf8Printable(why));
        return QStringLiteral("Stavke racuna iz \"%1\" su upisane, ali datoteka ne moze da se obrise (%2). Obrisite je "
                              "pre sledeceg pokretanja. Prodaja nije moguca.")
            .arg(file.path(), why);
    }
    qWarning("%d acknowledged steps kept in \"%s\" are booked", int(kept.steps.size()), qUtf8Printable(file.path()));
    return {};
}

} // namespace kasomir
