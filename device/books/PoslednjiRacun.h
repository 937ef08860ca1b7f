#pragma once

#include <QVector>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace kasomir {

class BillBooks;
class TForm1;
struct racun;
class TfrmArtMain;

// The year's last bill as a sales screen finds it when it opens: its number and STATUS (0:
// started and never finished). No bill this year, a bill without a status or a look-up that
// fails count as finished (and a failing look-up as no bill).
struct PoslednjiRacun {
    qint32 broj = 0;
    qint32 status = 1;

    bool nezavrsen() const { return status == 0; }
};

PoslednjiRacun poslednjiRacun(TfrmArtMain& dm, qint32 godina);
// The bill's STATUS := 1; the database's refusal goes on to the caller as its DataError.
void zavrsiRacun(TfrmArtMain& dm, qint32 godina, qint32 broj);
// Tells the waiter in an information box that the table screen found the last bill unfinished.
void javiOtvoreniRacunStola(TForm1& link);
// A table screen that opens on an unfinished last bill on a cash register: the waiter is told,
// the receipt the device may still hold for the bill is voided and the bill is voided in the
// books; its lines never left the table. Models 1 and 5 cancel an open receipt with the next
// opening. Models 2 and 3 would sell the next bill into it: each sale line of the bill gets its
// void line (under the device article number brojUKasi gives) and the receipt is ended; a bill
// that holds a cheque or card payment is finished instead (zavrsiRacunMirastNaKasi), as the
// device cannot take a payment back. `dalje` runs once that is done, and not when the database
// refused (its message shown).
void prekinutiRacunStola(TForm1& link, BillBooks& books, qint32 godina, qint32 broj,
                         const std::function<qint32(const racun&)>& brojUKasi, std::function<void()> dalje);
// Voids on a Mirast device the receipt the unfinished bill holds open (a void line for each of
// its sale lines not voided yet, then the end), then voids the bill in the books; a first step
// the device refuses means it holds no receipt. `dalje` runs once the books are written.
void stornirajRacunNaKasi(TForm1& link, BillBooks& books, qint32 godina, qint32 broj,
                          const std::function<qint32(const racun&)>& brojUKasi, std::function<void()> dalje);
// Finishes on the device the receipt an interrupted retail bill may still hold, and books what
// the device did. Models 1 and 5 get the cash payment of what the bill still owes, which closes
// a receipt holding just the bill's lines: the bill is finished with the receipt's number.
// Models 2 and 3 get the end of the receipt (what is due counts as cash): the bill is finished.
// A refusal means the device holds no receipt (dropped; or closed with its answer lost, which
// the device cannot tell), and a payment that leaves the receipt open means it holds a line the
// books do not, which the next opening cancels with the receipt: either way the bill is voided.
// `dalje` runs once the books are written, and not when the database refused (its message
// shown) or the device fell silent (the bill stays unfinished).
void zavrsiRacunNaKasi(TForm1& link, BillBooks& books, qint32 godina, qint32 broj, std::function<void()> dalje);
// Ends on a Mirast device the receipt an interrupted bill holds open, and books what the device
// did: accepted, the bill is finished (what is due counts as cash) and its lines leave its table
// (the order lines stavkeStola when given); refused, the device holds no receipt and the bill is
// voided. `dalje` gets whether the bill was finished, once the books are written; it does not
// run when the database refused (its message shown) or the device fell silent.
void zavrsiRacunMirastNaKasi(TForm1& link, BillBooks& books, qint32 godina, qint32 broj,
                             std::optional<QVector<qint32>> stavkeStola, std::function<void(bool zatvoren)> dalje);
// Books the device's answer to the end of an interrupted bill's receipt (true: it closed one),
// a table bill's lines leaving its table as ZavrsiPrekinutiRacun says. False when the database
// refused, its message shown.
bool knjiziPrekinutiRacun(TForm1& link, BillBooks& books, qint32 godina, qint32 broj, bool zatvoren,
                          std::optional<quint32> brojFiskalnog = std::nullopt,
                          const std::optional<QVector<qint32>>& stavkeStola = std::nullopt);

} // namespace kasomir
