/*
 * Takes the screen from being shown to being ready for the first line. The form is blanked, the
 * next bill number is read and an unfinished last bill is settled before the opening goes to the
 * device. On model 4 the path ends early with a status request instead. Where a bill has to be
 * closed or voided first, the opening is handed over as a continuation, so control leaves before
 * it is sent. The results live in shared state: ctx_.sales holds the bill number and the next free
 * row, and the link's TekucaStavka holds the record being sent.
 */
#include "frontoffice/retail/TForm2.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/books/AmountText.h"
#include "device/books/BillBooks.h"
#include "device/books/PoslednjiRacun.h"
#include "device/books/SalesState.h"
#include "device/link/TForm1.h"
#include "frontoffice/TForm5.h"

namespace kasomir {

void TForm2::FormShow()
{
    // The reset comes first because a continued bill later replaces SledeciRed, which a reset
    // after it would put back to 1.
    resetScreen();
    ctx_.sales.BrojRacuna = nextBillNumber();
    if (model() == 4) {
        // The status answer deals with an open receipt and signs the operator on.
        ctx_.start.startStatusCheck = 1;
        runEvent([this] { ctx_.link.GetStatus(); });
        return;
    }
    runEvent([this] { ProveraPoslednjegRacuna(); });
}

void TForm2::resetScreen()
{
    ctx_.sales.SledeciRed = 1;
    RezimUnosa = QStringLiteral("NORMAL");

    // RBr is 0 and Ukupno is 6, so the seven titles match the columns one to one. A column added
    // before Ukupno needs a title here, or the loop reads past the array.
    const QString header[] = {QStringLiteral("RBr."),       QStringLiteral("SIFRA"),      QStringLiteral(" BARKOD"),
                              QStringLiteral(" ARTIKAL"),   QStringLiteral("  KOLICINA"), QStringLiteral("      CENA"),
                              QStringLiteral("    UKUPNO")};
    for (int col = RBr; col <= Ukupno; ++col)
        sgArtikli.setCell(col, 0, header[col]);
    BtnArtikli.setCaption(QStringLiteral("Artikli (F5)"));
    BtnKolicina.setCaption(QStringLiteral("Kolicina (*)"));
    BtnProvera.setCaption(QStringLiteral("Provera (F8)"));
    btnCek.setCaption(QStringLiteral("Cek (F3)"));
    BtnKartica.setCaption(QStringLiteral("Kartica (F4)"));
    BtnPonisti.setCaption(QStringLiteral("Ponisti (-)"));
    BtnZbir.setCaption(QStringLiteral("Zbir (ENTER)"));
    BtnPreracunaj.setCaption(QStringLiteral("Preracunaj kolicinu (/)"));
    BtnGotovina.setCaption(QStringLiteral("Gotovina (+)"));
    BtnStornoRacun.setCaption(QStringLiteral("Storno racun (F12)"));
    BtnSlobodanTekst.setCaption(QStringLiteral("Slobodan tekst (F2)"));
    BtnRacun.setCaption(QStringLiteral("Racun (F9)"));
    BtnFioka.setCaption(QStringLiteral("Otvori fioku (F11)"));
    lblKolicina.setCaption(QStringLiteral("Kolicina"));
    lblCek.setCaption(QStringLiteral("Cek"));
    lblKartica.setCaption(QStringLiteral("Kartica"));
    lblPovracaj.setCaption(QStringLiteral("Povracaj"));
    lblGotovina.setCaption(QStringLiteral("Gotovina"));
    lblPonistavanje.setCaption(QStringLiteral("Ponistavanje"));
    lblProvera.setCaption(QStringLiteral("Provera"));
    lblUnos.setCaption(QStringLiteral("Unos"));
    lblPonistavanje.setVisible(false);
    lblProvera.setVisible(false);

    edtKol.setText(defaultQuantityText());
    edtIznos.setText(zeroAmountText());
    for (TextField* f : {&edtCek, &edtKartica, &edtGotovina, &edtPovracaj})
        f->setText(zeroAmountText());
    lblUkupno.setCaption(zeroAmountText());
    for (int row = 1; row <= MaxLines; ++row) {
        sgArtikli.setCell(RBr, row, QString::number(row).rightJustified(3, u' ') + u'.');
        for (int col = Sifra; col <= Ukupno; ++col)
            sgArtikli.setCell(col, row, {});
    }
    sgArtikli.setRow(1);
    // Giving up a waiting card recomputes the change from the boxes and the total, so these are
    // zeroed beforehand; the change then comes out as 0.00.
    dropCardWait();
}

qint32 TForm2::nextBillNumber()
{
    kasomir::Query& q = ctx_.dm.QBrRac;
    try {
        q.close();
        q.setParam(QStringLiteral("god"), ctx_.link.scheduler.currentDateTime().date().year());
        q.open();
        // No row and a null Broj both give number 1; otherwise Broj is taken as it is, with
        // nothing added here.
        const bool none = q.isEmpty() || q.field("Broj").isNull();
        const qint32 broj = none ? 1 : q.field("Broj").asInteger();
        q.close();
        return broj;
    } catch (const DataError&) {
        q.close();
        return 1;
    }
}

void TForm2::ProveraPoslednjegRacuna()
{
    const qint32 godina = ctx_.link.scheduler.currentDateTime().date().year();
    const PoslednjiRacun last = poslednjiRacun(ctx_.dm, godina);
    if (!last.nezavrsen()) {
        sendOpening();
        return;
    }
    const qint32 broj = last.broj;

    // Models 2 and 3 can also continue the bill, so they get the third button and the bills table
    // is placed on that bill.
    const bool mirast = model() == 2 || model() == 3;
    TForm5& form5 = ctx_.form5;
    form5.Tekst.setText(mirast ? QStringLiteral("Stampac je u statusu prodaje i poslednji racun u racunaru nije "
                                                "zatvoren. Izaberite neku opciju za nastavak rada.")
                               : QStringLiteral("Poslednji racun u programu nije zavrsen. Izaberite neku opciju za "
                                                "nastavak rada!"));
    form5.BitBtn1.setCaption(QStringLiteral("Zatvori racun"));
    form5.BitBtn2.setCaption(QStringLiteral("Storniraj racun"));
    form5.BitBtn3.setCaption(QStringLiteral("Nastavi dalje"));
    form5.BitBtn3.setVisible(mirast);
    ctx_.books.NapuniDialogRacun(form5.sgRacun, godina, broj);
    if (mirast)
        ctx_.dm.racuni.locate({QStringLiteral("BROJ"), QStringLiteral("GODINA")}, {broj, godina});
    ctx_.link.dialogs.service.showModal(form5);

    // The bill is dealt with on the device first; the opening follows once it is booked.
    const auto dalje = [this] { sendOpening(); };
    switch (form5.Izbor) {
    case 1:
        // Returns without sending the opening, since dalje does that; falling through to the end
        // would send it before the old bill is finished.
        zavrsiRacunNaKasi(ctx_.link, ctx_.books, godina, broj, dalje);
        return;
    case 2:
        if (mirast) {
            // The device would sell the next bill into the receipt it holds: it is voided there.
            stornirajRacunNaKasi(ctx_.link, ctx_.books, godina, broj,
                                 [this](const racun& line) { return ctx_.check.BrojUKasi(line); }, dalje);
        } else if (knjiziPrekinutiRacun(ctx_.link, ctx_.books, godina, broj, false)) {
            // The opening cancels the receipt the device may still hold.
            dalje();
        }
        return;
    case 3:
        if (mirast) {
            qint32 count = 0;
            ctx_.books.NapuniNastavakRacun(godina, broj, count);
            // A bill with 4 lines gives a count of 4 and the next line goes into row 5. BrojRacuna
            // drops the number FormShow read, so new lines join the old bill.
            ctx_.sales.SledeciRed = count + 1;
            ctx_.sales.BrojRacuna = broj;
        }
        break;
    default:
        break;
    }
    sendOpening();
}

void TForm2::sendOpening()
{
    racun& line = ctx_.link.TekucaStavka;
    const QDateTime now = ctx_.link.scheduler.currentDateTime();
    line.vrsta = 100;
    // Only the low byte is kept: operator 257 would go out as 1.
    line.operater = static_cast<quint8>(ctx_.sales.BrojOperatera & 0xFF);
    // Date and time come from one clock reading, so they cannot fall on different sides of
    // midnight.
    line.datum = QDateTime(now.date(), QTime(0, 0));
    line.vreme = now;
    ctx_.link.endSent = 0;
    ctx_.link.endAcknowledged = 0;
    ctx_.link.billSending = 1;
    ctx_.link.saleInProgress = 1;
    ctx_.link.ignoreNextAck = 1;
    // The opening is a step with the device like any line: the entry waits for its answer.
    edtUnos.setEnabled(false);
    ctx_.link.Prijava(line);
}

} // namespace kasomir
