#include "device/books/BillBooks.h"

#include "data/DataError.h"
#include "data/Statement.h"
#include "data/TfrmArtMain.h"
#include "device/books/AmountText.h"
#include "device/link/TForm1.h"

namespace kasomir {

BillBooks::BillBooks(TfrmArtMain& dm, TForm1& link, SalesState& state) : dm_(dm), link_(link), state_(state) {}

int BillBooks::year() const { return yearAt(now()); }

int BillBooks::yearAt(const QDateTime& vreme) const { return booking_ ? booking_->godina : vreme.date().year(); }

qint32 BillBooks::broj() const { return booking_ ? booking_->broj : state_.BrojRacuna; }

QDateTime BillBooks::now() const { return booking_ ? booking_->vreme : link_.scheduler.currentDateTime(); }

StepBill BillBooks::currentBill() const
{
    const bool table = restaurantMode();
    return StepBill{state_.BrojRacuna,
                    link_.replyYear(),
                    link_.scheduler.currentDateTime(),
                    table,
                    table ? qint32(link_.StavkeRacuna[0].operater) : state_.BrojOperatera,
                    table ? state_.BrojStola : 0};
}

bool BillBooks::restaurantMode() const { return link_.windows.start && link_.windows.start->RezimRestoran != 0; }

bool BillBooks::locateBill(qint32 godina, qint32 broj)
{
    Table& r = dm_.racuni;
    // A bill is one row ((BROJ, GODINA) is unique): the bill being booked is mostly the
    // current row already, and a new bill is not in the database yet, so the data module's rows
    // of all past bills are searched only when neither holds.
    if (r.active() && !r.editing()) {
        if (r.recNo() > 0 && !r.field("BROJ").isNull() && r.field("BROJ").asInteger() == broj &&
            r.field("GODINA").asInteger() == godina)
            return true;
        try {
            Statement st(dm_.kasadb.handle(), QStringLiteral("SELECT COUNT(*) FROM RACUNI WHERE GODINA=?1 AND BROJ=?2"));
            st.bind(1, godina);
            st.bind(2, broj);
            if (st.step() && st.value(0).toLongLong() == 0)
                return false;
        } catch (const DataError&) {
            // The rows are searched instead.
        }
    }
    return r.locate(QStringList{QStringLiteral("BROJ"), QStringLiteral("GODINA")}, QVariantList{broj, godina});
}

void BillBooks::resetAmounts(PaymentPanel& panel)
{
    panel.edtCek().setText(zeroAmountText());
    panel.edtKartica().setText(zeroAmountText());
    panel.edtGotovina().setText(zeroAmountText());
    panel.edtPovracaj().setText(zeroAmountText());
    panel.lblUkupno().setCaption(zeroAmountText());
}

} // namespace kasomir
