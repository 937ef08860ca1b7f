/*
 * Finds the year's last bill and brings an interrupted bill to its end, on the device and in the
 * books. The device side works through callbacks: a function stores one in link.interruptedStep,
 * sends a step and returns, and the answer decides whether the bill is booked as finished or as
 * cancelled. Both outcomes go through knjiziPrekinutiRacun, and dalje, the caller's continuation,
 * runs only when that booking returns true. ModelKase 2 and 3 take the Mirast path, where an open
 * receipt can also be voided line by line.
 */
#include "device/books/PoslednjiRacun.h"

#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/books/BillBooks.h"
#include "device/link/TForm1.h"

#include <memory>

namespace kasomir {

// The default value comes back both when the year has no bill and when the database refuses a
// query, so the caller cannot tell the two apart.
PoslednjiRacun poslednjiRacun(TfrmArtMain& dm, qint32 godina)
{
    kasomir::Query& q = dm.Upit;
    try {
        q.setSql(QStringLiteral("SELECT MAX(BROJ) AS Rezultat FROM RACUNI WHERE GODINA=:god"));
        q.setParam(QStringLiteral("god"), godina);
        q.open();
        // MAX over no rows still gives one row, holding null, so isEmpty alone would not notice a
        // year without bills.
        if (q.isEmpty() || q.field("Rezultat").isNull()) {
            q.close();
            return {};
        }
        PoslednjiRacun last{q.field("Rezultat").asInteger()};
        q.setSql(QStringLiteral("SELECT STATUS AS Rezultat FROM RACUNI WHERE GODINA=:god AND BROJ=:broj"));
        q.setParam(QStringLiteral("god"), godina);
        q.setParam(QStringLiteral("broj"), last.broj);
        q.open();
        // A missing or null status is read as 1, the value zavrsiRacun writes for a finished bill.
        last.status = q.isEmpty() || q.field("Rezultat").isNull() ? 1 : q.field("Rezultat").asInteger();
        q.close();
        return last;
    } catch (const DataError&) {
        q.close();
        return {};
    }
}

void zavrsiRacun(TfrmArtMain& dm, qint32 godina, qint32 broj)
{
    kasomir::Query& q = dm.Query;
    q.setSql(QStringLiteral("UPDATE RACUNI SET STATUS=1 WHERE GODINA=:god AND BROJ=:broj"));
    q.setParam(QStringLiteral("god"), godina);
    q.setParam(QStringLiteral("broj"), broj);
    q.execSql();
}

void javiOtvoreniRacunStola(TForm1& link)
{
    TDialog& box = link.dialogs.Dialog;
    box.Naslov.setCaption(QStringLiteral("Upozorenje!"));
    box.tekst.setText(QStringLiteral("Poslednji racun u programu je otvoren. Racun ce biti zavrsen!"));
    box.errorMode = 0;
    box.infoMode = 1;
    link.PrikaziDialog();
    // The box belongs to link and is shared, so the mode is put back for the next dialog.
    box.infoMode = 0;
}

// zatvoren picks the booking: true books the rest as cash and finishes the bill, false books its
// remaining sales back and then marks it finished. After a database error the user has seen the
// message, and the caller, given false, must not go on.
bool knjiziPrekinutiRacun(TForm1& link, BillBooks& books, qint32 godina, qint32 broj, bool zatvoren,
                          std::optional<quint32> brojFiskalnog, const std::optional<QVector<qint32>>& stavkeStola)
{
    try {
        if (zatvoren)
            books.ZavrsiPrekinutiRacun(godina, broj, brojFiskalnog, stavkeStola);
        else
            books.StornirajPrekinutiRacun(godina, broj);
        return true;
    } catch (const DataError& e) {
        link.dialogs.service.error(e.message());
        return false;
    }
}

void zavrsiRacunNaKasi(TForm1& link, BillBooks& books, qint32 godina, qint32 broj, std::function<void()> dalje)
{
    if (link.ModelKase == 2 || link.ModelKase == 3) {
        zavrsiRacunMirastNaKasi(link, books, godina, broj, std::nullopt, [dalje = std::move(dalje)](bool) { dalje(); });
        return;
    }
    racun cash;
    try {
        // The rest of the bill is sent as a single payment, with the same amount in gotovina and
        // iznosPlacanja.
        cash.gotovina = books.OstatakIznosa(godina, broj);
    } catch (const DataError& e) {
        link.dialogs.service.error(e.message());
        return;
    }
    cash.vrsta = 300;
    cash.nacinPlacanja = 0;
    cash.iznosPlacanja = cash.gotovina;
    link.interruptedStep = [&link, &books, godina, broj, dalje = std::move(dalje)](bool,
                                                                                   std::optional<quint32> brojFiskalnog) {
        // Here the fiscal number, not the accepted flag, shows that the receipt was closed;
        // without one the bill is cancelled in the books.
        if (knjiziPrekinutiRacun(link, books, godina, broj, brojFiskalnog.has_value(), brojFiskalnog))
            dalje();
    };
    // The device's answers are those of a sale.
    link.saleInProgress = 1;
    link.TekucaStavka = cash;
    link.Placanje(link.TekucaStavka);
}

// An accepted end command finishes the bill, a refused one cancels it, and dalje is told which.
// stavkeStola names the table's order lines to delete; when it is not set, orderLinesOfBill works
// them out during the booking.
void zavrsiRacunMirastNaKasi(TForm1& link, BillBooks& books, qint32 godina, qint32 broj,
                             std::optional<QVector<qint32>> stavkeStola, std::function<void(bool zatvoren)> dalje)
{
    link.interruptedStep = [&link, &books, godina, broj, stavkeStola = std::move(stavkeStola),
                            dalje = std::move(dalje)](bool accepted, std::optional<quint32>) {
        if (knjiziPrekinutiRacun(link, books, godina, broj, accepted, std::nullopt, stavkeStola))
            dalje(accepted);
    };
    // The device's answers are those of a sale.
    link.saleInProgress = 1;
    link.KrajRacuna();
}

namespace {

// Voids on a Mirast device the receipt an interrupted bill left open: one void line for each
// sale line of the bill that is not voided yet, then the end of the receipt, each sent when the
// device accepted the step before. A first step refused means the device holds no receipt.
struct StornoNaKasi : std::enable_shared_from_this<StornoNaKasi> {
    TForm1& link;
    BillBooks& books;
    qint32 godina;
    qint32 broj;
    QVector<racun> storno;
    std::function<void()> dalje;
    qsizetype sent = 0;
    bool ended = false;
    racun step;

    StornoNaKasi(TForm1& l, BillBooks& b, qint32 g, qint32 n, QVector<racun> s, std::function<void()> d)
        : link(l), books(b), godina(g), broj(n), storno(std::move(s)), dalje(std::move(d))
    {
    }

    void sendNext()
    {
        // The callback holds a shared pointer, which keeps this object alive while the device's
        // answer is awaited. With no lines to void, the first step sent is already the end of the
        // receipt.
        link.interruptedStep = [self = shared_from_this()](bool accepted, std::optional<quint32>) {
            self->answered(accepted);
        };
        if (sent < storno.size()) {
            step = storno[sent++];
            link.ProdajaArt(step);
        } else {
            ended = true;
            link.KrajRacuna();
        }
    }
    void answered(bool accepted)
    {
        // sent already counts the line being answered. With three lines and the second refused,
        // sent goes from 2 to 3 and sendNext sends the end command; with the first refused, sent
        // is 1 and the branch below books without another command.
        if (!accepted && !ended && sent > 1) {
            // A receipt voided half-way is ended all the same: the next bill must not go into it.
            sent = storno.size();
        } else if (!accepted || ended) {
            // Once the end command is answered, accepted or not, the bill is cancelled in the
            // books.
            if (knjiziPrekinutiRacun(link, books, godina, broj, false))
                dalje();
            return;
        }
        sendNext();
    }
};

} // namespace

void prekinutiRacunStola(TForm1& link, BillBooks& books, qint32 godina, qint32 broj,
                         const std::function<qint32(const racun&)>& brojUKasi, std::function<void()> dalje)
{
    javiOtvoreniRacunStola(link);
    // For the other models no device command is sent here; the bill is cancelled in the books
    // alone.
    if (link.ModelKase != 2 && link.ModelKase != 3) {
        if (knjiziPrekinutiRacun(link, books, godina, broj, false))
            dalje();
        return;
    }
    if (books.placenBezGotovine(godina, broj)) {
        // A payment the device took cannot be voided there: the receipt is ended instead.
        zavrsiRacunMirastNaKasi(link, books, godina, broj, std::nullopt, [dalje = std::move(dalje)](bool) { dalje(); });
        return;
    }
    stornirajRacunNaKasi(link, books, godina, broj, brojUKasi, std::move(dalje));
}

void stornirajRacunNaKasi(TForm1& link, BillBooks& books, qint32 godina, qint32 broj,
                          const std::function<qint32(const racun&)>& brojUKasi, std::function<void()> dalje)
{
    QVector<racun> storno;
    try {
        // The lines are gathered before the first is sent, so a database error leaves the receipt
        // as it was, and dalje does not run.
        for (const racun& sale : books.StavkeZaStorno(godina, broj)) {
            racun line = sale;
            line.storno = 1;
            // A sale of 2 for 300 becomes -2 for -300, while brojUKasi is given the sale with its
            // signs unchanged.
            line.kolicina = -sale.kolicina;
            line.iznos = -sale.iznos;
            line.sifraKasa = brojUKasi(sale);
            storno.append(line);
        }
    } catch (const DataError& e) {
        link.dialogs.service.error(e.message());
        return;
    }
    link.saleInProgress = 1;
    std::make_shared<StornoNaKasi>(link, books, godina, broj, std::move(storno), std::move(dalje))->sendNext();
}

} // namespace kasomir
