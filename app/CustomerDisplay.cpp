/*
 * Turns the settings of the two display lines into a queue of at most two entries and starts
 * showing it through the link.
 */
#include "app/CustomerDisplay.h"

#include "device/link/TForm1.h"

namespace kasomir {

namespace {

constexpr qint32 kSlobodanTekst = 1;
constexpr qint32 kDatumIVreme = 2;

} // namespace

QList<display> displayQueue(const SetKonfiguracija& s)
{
    // With PrviRed 1 and DrugiRed 2 the queue is row 3, then row 1; other codes add nothing.
    QList<display> queue;
    if (s.DrugiRed == kDatumIVreme)
        queue.append({3, {}, 0});
    if (s.PrviRed == kSlobodanTekst)
        queue.append({1, s.PrviRedTekst, 0});
    if (s.DrugiRed == kSlobodanTekst)
        queue.append({2, s.DrugiRedTekst, 0});
    return queue;
}

void PokreniDisplej(TForm1& link, const SetKonfiguracija& settings, TextField& edtUnos)
{
    // Blanked first so that no entry of an earlier, longer queue remains behind the new ones.
    link.displayLines.fill(display{});
    const QList<display> queue = displayQueue(settings);
    for (qsizetype i = 0; i < queue.size(); ++i)
        link.displayLines[std::size_t(i)] = queue[i];
    if (queue.isEmpty())
        return;
    link.displayJob = 1;
    link.auxCommandPending = 1;
    display& first = link.displayLines[0];
    first.sent = 1;
    edtUnos.setEnabled(false);
    // Row 3 is passed as 2 and row 1 as 0.
    link.LcdShow(first.text, first.row - 1);
}

} // namespace kasomir
