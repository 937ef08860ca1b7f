/*
 * Checks the best-sellers dialog's entries, opens the query and hands the report to the viewer.
 * BtnStampajClick works in that order, and a failed check shows a message and returns before the
 * preview.
 */
#include "reports/TForm6.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "dialogs/Dialogs.h"
#include "reports/ReportQueries.h"
#include "reports/engine/RegionalDate.h"
#include "reports/engine/ReportViewer.h"

#include <QRegularExpression>

namespace kasomir {

TForm6::TForm6(TfrmArtMain& dm, Dialogs& dialogs, report::ReportViewer& viewer, Scheduler& clock)
    : qrBestSale(dm, clock, this), dm_(dm), dialogs_(dialogs), viewer_(viewer)
{
    connect(&BtnStampaj, &Button::clicked, this, [this] { runEvent([this] { BtnStampajClick(); }); });
}

void TForm6::onShow() { Edit1.setFocus(); }

void TForm6::BtnStampajClick()
{
    const auto greska = [this](const QString& tekst) { dialogs_.showMessage(QStringLiteral("Greska"), tekst); };
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]+$"));
    const QString broj = Edit1.text().trimmed();
    bool ok = wholeNumber.match(broj).hasMatch();
    // The pattern admits digits only, which rules out signs and decimals; toInt then clears ok for
    // a number too large for int, such as 99999999999.
    const int n = ok ? broj.toInt(&ok) : 0;
    if (!ok) {
        greska(QStringLiteral("Broj najprodavanijih artikala mora da bude ceo broj!"));
        return;
    }
    const bool bezOd = report::dateBoxEmpty(edtDatumOD.text());
    const bool bezDo = report::dateBoxEmpty(edtDatumPrometa.text());
    // Both dates empty means all sales, both filled means a period; exactly one is refused.
    if (bezOd != bezDo) {
        greska(QStringLiteral("Morate uneti datum!"));
        return;
    }
    try {
        std::optional<ReportPeriod> period;
        if (!bezOd) {
            period = ReportPeriod{report::readRegionalDate(edtDatumOD.text()),
                                  report::readRegionalDate(edtDatumPrometa.text())};
            // Thrown so that an unreadable date ends in the handler below, like a DataError from
            // the query.
            if (!period->od.isValid() || !period->doDana.isValid())
                throw DataError(QStringLiteral("bad date"));
        }
        // otvoriNajprodavanije does not close the query itself before giving it new text.
        dm_.QueryBestSaled.close();
        // Compared with the item's text in the header: if only one of the two is changed, the
        // order silently falls back to quantity.
        otvoriNajprodavanije(dm_, n, period, ComboBox1.text() == QStringLiteral("Po iznosu"));
        qrBestSale.title = QStringLiteral("Pregled %1 najprodavanijih artikala").arg(n);
        viewer_.preview(qrBestSale);
    } catch (const DataError&) {
        greska(QStringLiteral("Losa vrednost ili los format datuma!"));
    }
}

} // namespace kasomir
