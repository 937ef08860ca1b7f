#pragma once

#include <QtGlobal>

namespace kasomir {

class TForm1;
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
// A table screen that opens on an unfinished last bill: the waiter is told in an information
// box, then the bill is finished. False when the database refused, its message shown.
bool zavrsiOtvoreniRacunStola(TForm1& link, TfrmArtMain& dm, qint32 godina, qint32 broj);

} // namespace kasomir
