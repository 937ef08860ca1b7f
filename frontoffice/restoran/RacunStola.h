#pragma once

#include "device/link/Racun.h"

#include <QString>
#include <QVector>

#include <array>
#include <optional>

namespace kasomir {

class ArticleCheck;
class TForm1;
class TfrmArtMain;

using RedRacuna = std::array<racun, 256>;

// One open order line of a table (a STOST row).
struct StavkaStola {
    qint32 rbr = 0;
    QString sifra;
    QString barkod;
    QString naziv;
    qint32 stopa = 0;
    double cena = 0;
    double kolicina = 0;
    double iznos = 0;
    bool storno = false;
};

// The amounts of a table bill's payment panel and the card data of an approved payment.
struct PlacanjeRacuna {
    double ukupno = 0;
    double cek = 0;
    double kartica = 0;
    double gotovina = 0;
    QString tipKartice;
    QString brojKartice;
    QString brojTransakcije;
};

// The table's order lines in the order the database gives them (QRacunSto); a database
// failure goes on to the caller.
QVector<StavkaStola> stavkeStola(TfrmArtMain& dm, qint32 brojStola);

// The opening record of a table bill: the waiter's number (its low byte), today, now.
racun otvaranjeRacuna(qint32 konobar, const QDateTime& now);

// The queue of a table bill for the device model: the opening, one sale or void line per
// order line, the cheque and card payments that are not 0, the cash payment (models 1, 4
// and 5) and the end record; the records after it empty. None, the queue untouched, when
// the bill needs more records than the queue holds.
std::optional<RedRacuna> NapuniRacunStola(int model, const racun& otvaranje, const QVector<StavkaStola>& stavke,
                                          const PlacanjeRacuna& placanje);

// The queue of the bill that empties a table: every order line, and a cancelling line for
// each sale line that no earlier cancellation of the same article and quantity pairs with,
// so that the bill nets the table to nothing; then the cash payment of the amount on the
// panel (models 1, 4 and 5) and the end record. None when it does not fit.
std::optional<RedRacuna> NapuniIsprazniSto(int model, const racun& otvaranje, const QVector<StavkaStola>& stavke,
                                           double gotovina);

// Hands a built table bill to the device link: the queue becomes StavkeRacuna and the
// article check starts the bill from record checkIndex, the link sending from record
// stepIndex. A failing frame write goes on to the caller.
void predajRacunStola(TForm1& link, ArticleCheck& check, const RedRacuna& queue, qint32 checkIndex, qint32 stepIndex,
                      bool billSending);

} // namespace kasomir
