#pragma once

#include "device/books/BillScreens.h"
#include "device/books/KeptStep.h"
#include "device/books/SalesState.h"
#include "device/link/LinkWindows.h"
#include "device/link/Racun.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

namespace kasomir {

class Query;
class TForm1;
class TfrmArtMain;

// The database side of a bill: the device link books each step the fiscal device
// acknowledged, closes the bill, takes a refused line back off the retail screen, removes the
// billed order lines of a table, voids a stored bill and reads a stored bill back. The bill
// is (SalesState::BrojRacuna, the year of the computer's date when the step runs).
//
// Every operation that writes runs as one step (StepTransaction). Database errors of
// UpisStavke, UpisUplate and ObracunGotovine go on to the caller, whose event reports them.
class BillBooks : public BillBookkeeping {
public:
    BillBooks(TfrmArtMain& dm, TForm1& link, SalesState& state);

    // The windows the operations change.
    BillScreens screens;
    // The bill and table the operations work on.
    const SalesState& sales() const { return state_; }
    // True when a cash drawer is connected (the configuration's "Povezana fioka" is "DA").
    std::function<bool()> fiokaPovezana = [] { return false; };
    // Starts the fiscal printer's customer display (after a bill when no drawer is connected).
    std::function<void()> PokreniDisplej;

    // The bill being sold now, at the clock's time: what a step acknowledged now belongs to.
    StepBill currentBill() const;
    // A step of the bill being sold that the device acknowledged now, with its record when it has one.
    KeptStep keptStep(KeptStep::Kind kind, const racun* line) const;
    // Books an acknowledged step into its bill, dated when the device acknowledged it, by the
    // rules of its device model; a step that finishes the bill marks it finished. All of it
    // lands in one step or none of it; database errors and table refusals go on to the caller.
    void bookStep(const KeptStep& step);
    // A step kept by a program that ended before the database took it: booked as bookStep
    // books it, and a table bill it finishes leaves its table as the device billed it (the
    // bill's order lines go, the table is freed when nothing is left on it).
    void bookKeptStep(const KeptStep& step);
    // False while another program holds the database's write lock: a booking tried now would be
    // refused (and a table's rule would say so once more).
    bool takesWrites();
    // STATUS 1 and, when given, BRFISIS of the bill (number, year); database errors go on to the caller.
    void oznaciZavrsen(qint32 godina, qint32 broj, std::optional<quint32> brojFiskalnog);

    // An acknowledged sale or void line: the bill's RACUNI row at its first line, the PRODATO
    // row, and the stock of the article and of its bill-of-materials components.
    void UpisStavke(const racun& line);
    // An acknowledged payment (kind 300): its RATE row and the payment sums of RACUNI. A bill
    // row already in editing (after ObracunGotovine) keeps its changes and is posted with it.
    void UpisUplate(const racun& line);
    // RACUNI.GOTOVINA := the bill's line total - CEK - KARTICA. The row is left in editing for
    // the caller to post; a bill without a RACUNI row is left alone.
    void ObracunGotovine();
    // The bill is finished: STATUS 1 (and BRFISIS when the device gave the fiscal receipt
    // number), the next bill number, then the screens and the drawer as the model does it.
    void ZavrsetakRacuna(std::optional<quint32> brojFiskalnog = std::nullopt);
    // The number the next bill of this year gets: the year's highest sold bill plus one, 1
    // when there is none or it cannot be read.
    qint32 SledeciBrojRacuna();
    // Takes the last line back off the retail screen.
    void PovuciStavku() override;
    // Clears the retail screen for the next bill.
    void NoviRacun();
    // Removes the billed order lines of table BrojStola (the sale lines of StavkeRacuna below
    // sentCount, or with wholeTable every line of the table), frees the table when a finished
    // bill left it empty and resets the restaurant window or the partial-bill window in use.
    void OsveziSto(qint32 sentCount, bool finished, bool wholeTable) override;
    // Voids the stored bill (number, year) in the database: a void line for every sale line
    // not already voided, the stock given back, payment sums zeroed, RATE rows deleted.
    // Failures are swallowed; STATUS is left to the caller.
    void Storniraj(qint32 godina, qint32 broj);
    // The sale lines of the stored bill that no void line of it cancels yet, in order: what
    // Storniraj voids. Database errors go on to the caller.
    QVector<racun> StavkeZaStorno(qint32 godina, qint32 broj);
    // The number of leading records of kind 200, at most 255.
    static qint32 BrojStavki(const std::array<racun, 256>& lines);
    // Fills the open-bill dialog's grid (rows 1..999, columns SIFRA, NAZIV, quantity, price).
    void NapuniDialogRacun(StringGrid& sgRacun, qint32 godina, qint32 broj);
    // Reloads the stored bill into the retail screen; count receives the lines loaded.
    void NapuniNastavakRacun(qint32 godina, qint32 broj, qint32& count);
    // The bill's line total minus its payments, in whole cents; 0 for a bill that is not there.
    double OstatakIznosa(qint32 godina, qint32 broj);

    // A bill left unfinished (the program stopped, or the bill was given up) whose receipt the
    // device closed: what is still due was paid in cash, the bill is finished with the fiscal
    // receipt number when the device gave one, and its lines leave the table it was billed
    // from, which is freed when nothing is left on it. The lines that leave are the order lines
    // stavkeStola when the bill's queue still tells them, else those orderLinesOfBill finds.
    // BrojRacuna becomes the next number.
    void ZavrsiPrekinutiRacun(qint32 godina, qint32 broj, std::optional<quint32> brojFiskalnog = std::nullopt,
                              const std::optional<QVector<qint32>>& stavkeStola = std::nullopt);
    // A bill left unfinished whose receipt the device dropped or voided: the bill is voided and
    // finished; its order lines never left the table. BrojRacuna becomes the next number.
    void StornirajPrekinutiRacun(qint32 godina, qint32 broj);
    // True when the stored bill holds a cheque or card payment (CEK or KARTICA); false for a
    // bill that is not there or cannot be read.
    bool placenBezGotovine(qint32 godina, qint32 broj);
    // The rbr of the sale lines of StavkeRacuna counted as sent.
    QVector<qint32> billedOrderLines(qint32 sentCount) const;
    // The highest fiscal receipt number the books hold; 0 when none.
    quint32 PoslednjiFiskalni();

private:
    // The year, number and clock of the bill being booked: the kept step's while bookStep
    // books one, else the bill being sold now.
    int year() const;
    qint32 broj() const;
    QDateTime now() const;
    // The bill's year for a step taken at `vreme` (one reading of the clock for the whole step).
    int yearAt(const QDateTime& vreme) const;
    // Runs booking with the operations working on that bill at its time.
    void asBill(const StepBill& bill, const std::function<void()>& booking);
    // bookStep's work, on the step's bill.
    void bookInto(const KeptStep& step);
    void bookPayment(const racun& payment, int model);
    void bookCompletingPayment(const racun& payment);
    void bookClosing(const std::optional<racun>& closing, bool table);
    // The bill's payment sums, and what its payments leave unpaid booked as a cash payment:
    // what a device that closed the receipt took as cash.
    void bookRestAsCash();
    bool restaurantMode() const;
    // Moves the data module's RACUNI to the bill's row; false when the bill has none.
    bool locateBill(qint32 godina, qint32 broj);
    // The bill's RACUNI row, made at the step's time.
    void insertBill(const QDateTime& vreme);
    // Lowers the stock of the article and of its components by quantity (negative raises it).
    void changeStock(const QString& sifra, double quantity);
    void changeLager(double by);
    void addPayment(const racun& line, bool hasBill, const QDateTime& vreme);
    // Zero amount text into the five boxes of the panel.
    static void resetAmounts(PaymentPanel& panel);
    void deleteOrderLines(qint32 brojStola, const QVector<qint32>& rbr);
    // A table bill's queue kept in the database folder before its first line is booked
    // (SentTableBill), so that the bill's order lines are known after the program stopped.
    void keepSentTableBill(int godina);
    // The order lines of the table that the stored bill's lines were billed from: the kept
    // queue's when it is the bill's, else one line of the same article, quantity and kind for
    // each bill line.
    QVector<qint32> orderLinesOfBill(qint32 godina, qint32 broj, qint32 brojStola);
    int orderLineCount(kasomir::Query& q, const QString& column, qint32 brojStola, qint32 tura = 0);
    // The table no longer held by a waiter.
    void releaseTable(qint32 brojStola);
    // The table of the bill released; the table under the cursor becomes the current one.
    void freeTable();
    void refreshByRounds(bool finished);
    double scalar(const QString& sql, qint32 godina, qint32 broj);

    TfrmArtMain& dm_;
    TForm1& link_;
    SalesState& state_;
    std::optional<StepBill> booking_;
};

} // namespace kasomir
