/*
 * Keeps the retail screen in step with its bill: takes back the newest line, empties the screen
 * for a new bill or refills it from the stored lines. The running total has no variable of its
 * own; it lives as text in the total label and is read back from there for each change. Without a
 * retail screen these methods do nothing.
 */
#include "device/books/AmountText.h"
#include "device/books/BillBooks.h"

#include "data/TfrmArtMain.h"

#include <algorithm>

namespace kasomir {

namespace {

constexpr int UkupnoColumn = 6;
constexpr int MaxLines = 999;

void clearLine(StringGrid& grid, int row)
{
    for (int col = 1; col <= 6; ++col)
        grid.setCell(col, row, {});
}

// The grid shows and selects the newest line of the bill (the first row of an empty bill).
void showNewestLine(StringGrid& grid, int lines) { grid.setRow(std::max(lines, 1)); }

void giveEntryBack(RetailBillScreen& screen)
{
    // Enabled before the focus is set, and a hidden screen gets no focus.
    screen.edtUnos().setEnabled(true);
    if (screen.isVisible())
        screen.edtUnos().setFocus();
}

QString rightAligned(const QString& text) { return text.rightJustified(10, u' '); }

} // namespace

void BillBooks::PovuciStavku()
{
    if (!screens.retail)
        return;
    RetailBillScreen& s = *screens.retail;
    // SledeciRed is the next free row, so stepping back lands on the newest line: with rows 1 to 3
    // filled it goes from 4 to 3. At 1 it stays, so the header row is never touched.
    if (state_.SledeciRed > 1)
        --state_.SledeciRed;
    const double amount = amountOf(s.sgArtikli().cell(UkupnoColumn, state_.SledeciRed));
    const double ukupno = amountOf(s.lblUkupno().caption()) - amount;
    s.lblUkupno().setCaption(fixedText(ukupno, 2));
    const double paid = amountOf(s.edtCek().text()) + amountOf(s.edtKartica().text()) + amountOf(s.edtGotovina().text());
    // The change uses the new, rounded total: 500.00 less a line of 120.00 leaves 380.00, and
    // 400.00 paid gives 20.00.
    s.edtPovracaj().setText(fixedText(paid - amountOf(s.lblUkupno().caption()), 2));
    clearLine(s.sgArtikli(), state_.SledeciRed);
    showNewestLine(s.sgArtikli(), state_.SledeciRed - 1);
    giveEntryBack(s);
}

void BillBooks::NoviRacun()
{
    if (!screens.retail)
        return;
    RetailBillScreen& s = *screens.retail;
    // Runs before SledeciRed goes back to 1, because the old value tells how many rows are filled.
    for (int row = 1; row < state_.SledeciRed; ++row)
        clearLine(s.sgArtikli(), row);
    s.edtKol().setText(defaultQuantityText());
    state_.SledeciRed = 1;
    showNewestLine(s.sgArtikli(), 0);
    s.lblUkupno().setCaption(zeroAmountText());
    s.edtUnos().clear();
    giveEntryBack(s);
    s.edtCek().setText(zeroAmountText());
    s.edtKartica().setText(zeroAmountText());
    s.edtPovracaj().setText(zeroAmountText());
    s.edtGotovina().setText(zeroAmountText());
}

void BillBooks::NapuniNastavakRacun(qint32 godina, qint32 broj, qint32& count)
{
    if (!screens.retail)
        return;
    RetailBillScreen& s = *screens.retail;
    StringGrid& grid = s.sgArtikli();
    for (int row = 1; row <= MaxLines; ++row)
        clearLine(grid, row);
    count = 0;
    s.lblUkupno().setCaption(zeroAmountText());

    kasomir::Query& q = dm_.ds;
    q.close();
    q.setParam(QStringLiteral("racun"), broj);
    q.setParam(QStringLiteral("god"), godina);
    q.open();
    // The total is summed from the rows shown, so a line past MaxLines is in neither the total nor
    // the count.
    for (q.first(); !q.eof() && count < MaxLines; q.next()) {
        const int row = count + 1;
        grid.setCell(1, row, q.field("SIFRA").asString());
        grid.setCell(2, row, q.field("BARKOD").asString());
        grid.setCell(3, row, q.field("NAZIV").asString());
        grid.setCell(4, row, rightAligned(q.field("PRODATO").asString()));
        grid.setCell(5, row, rightAligned(q.field("CENA").asString()));
        grid.setCell(6, row, rightAligned(q.field("IZNOS").asString()));
        s.lblUkupno().setCaption(fixedText(amountOf(s.lblUkupno().caption()) + q.field("IZNOS").asFloat(), 2));
        ++count;
    }
    q.close();
    showNewestLine(grid, count);
    // Nothing counts as paid yet: a total of 380.00 shows as -380.00, the amount still owed.
    s.edtPovracaj().setText(fixedText(-amountOf(s.lblUkupno().caption()), 2));
}

} // namespace kasomir
