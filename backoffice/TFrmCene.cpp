/*
 * Raises or lowers the price of each article in the catalogue's current view by a percentage. The
 * click handler checks the input, asks for confirmation, then walks the table inside korakTabele
 * while the progress bar follows. novaCena does the arithmetic for one article, and the outcome of
 * the walk decides which message the user gets.
 */
#include "backoffice/TFrmCene.h"

#include "backoffice/KorakTabele.h"
#include "core/Numbers.h"
#include "data/TfrmArtMain.h"
#include "device/link/LinkWindows.h"
#include "dialogs/Dialogs.h"

#include <QLocale>

#include <cmath>

namespace kasomir {

TFrmCene::TFrmCene(TfrmArtMain& data, Dialogs& dialogs, MouseCursor* const& cursor)
    : data_(data), dialogs_(dialogs), cursor_(cursor)
{
    RadioButton::exclusive({&rgSnizenje, &rgPovecanje});
    rgSnizenje.setChecked(true);
    edtStatus.setReadOnly(true);
    connect(&BitBtn1, &Button::clicked, this, &TFrmCene::BitBtn1Click);
}

void TFrmCene::pripremi()
{
    edtProc.clear();
    rgSnizenje.setChecked(true);
    cbCeoBroj.setChecked(false);
}

// A price of 199.99 raised by 10 changes by 19.999 to 219.989, which becomes 219.99, or 220 when a
// whole number is asked for.
double TFrmCene::novaCena(double cena, double procenat, bool povecanje, bool ceoBroj)
{
    const double promena = procenat * cena / 100;
    const double nova = povecanje ? cena + promena : cena - promena;
    // A whole number: halfway values go to the even neighbour.
    return ceoBroj ? std::nearbyint(nova) : MyRound(-2, nova);
}

void TFrmCene::cekanje(bool on)
{
    // The member refers to the program's own pointer, so a cursor created after this window is
    // still seen here.
    if (!cursor_)
        return;
    if (on)
        cursor_->setHourglass();
    else
        cursor_->setDefault();
}

void TFrmCene::BitBtn1Click()
{
    edtStatus.clear();
    edtProc.setText(edtProc.text().trimmed());
    if (edtProc.text().isEmpty()) {
        dialogs_.showMessage(QStringLiteral("GRESKA"), QStringLiteral("Morate uneti iznos procenta!"));
        edtProc.setFocus();
        return;
    }
    bool broj = false;
    // The decimal separator follows the default locale. The finite check also turns away texts
    // such as "inf", which can parse as a number but would spoil the prices.
    const double procenat = QLocale().toDouble(edtProc.text(), &broj);
    if (!broj || !std::isfinite(procenat)) {
        dialogs_.showMessage(QStringLiteral("GRESKA"), QStringLiteral("Los iznos procenta!"));
        edtProc.setFocus();
        return;
    }
    if (!dialogs_.ask(QStringLiteral("UPOZORENJE"),
                      QStringLiteral("Svim artiklima u sifarniku bice promenjene cene prema zadatom kriterijumu! "
                                     "Da li zelite da nastavite?")))
        return;

    Table& artikli = data_.artikli;
    // Both choices are read once, so one rule applies to the whole run.
    const bool povecanje = rgPovecanje.checked();
    const bool ceoBroj = cbCeoBroj.checked();
    edtStatus.setText(QStringLiteral("Promena cena u toku..."));
    cekanje(true);
    const int n = artikli.recordCount();
    const bool uspeh = korakTabele([&] {
            progressBar.setRange(0, n);
            progressBar.setPosition(0);
            // Sorting by name keeps a row in its place while its price changes; under a sort by
            // price an edited row could move, and the walk could skip it or meet it twice.
            artikli.setSort(QStringLiteral("NAZIV ASC"));
            artikli.first();
            while (!artikli.eof()) {
                artikli.edit();
                Field& cena = artikli.field(QStringLiteral("cena"));
                cena.setValue(novaCena(cena.asFloat(), procenat, povecanje, ceoBroj));
                progressBar.stepBy(1);
                artikli.next();
            }
            artikli.checkBrowseMode();
        });
    progressBar.setPosition(0);
    edtStatus.clear();
    if (uspeh) {
        dialogs_.showMessage(QStringLiteral("OBAVESTENJE"),
                             QStringLiteral("Promena cena uspesno izvrsena. Promenjena cena za %1 artikala!").arg(n));
    } else {
        // Drops the edit left open on the row where the walk stopped.
        artikli.cancel();
        dialogs_.showMessage(QStringLiteral("GRESKA"), QStringLiteral("Doslo je do problema prilikom promene cena!"));
    }
    cekanje(false);
}

} // namespace kasomir
