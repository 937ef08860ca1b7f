#include "device/books/BillBooks.h"

#include "data/TfrmArtMain.h"
#include "device/books/AmountText.h"
#include "device/link/TForm1.h"

namespace kasomir {

BillBooks::BillBooks(TfrmArtMain& dm, TForm1& link, SalesState& state) : dm_(dm), link_(link), state_(state) {}

int BillBooks::year() const { return link_.replyYear(); }

bool BillBooks::restaurantMode() const { return link_.windows.start && link_.windows.start->RezimRestoran != 0; }

bool BillBooks::locateBill(qint32 godina, qint32 broj)
{
    return dm_.racuni.locate(QStringList{QStringLiteral("BROJ"), QStringLiteral("GODINA")}, QVariantList{broj, godina});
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
