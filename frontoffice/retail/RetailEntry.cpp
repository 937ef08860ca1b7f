/*
 * Turns the text of the entry field into bill lines. RezimUnosa carries the mode chosen by
 * preracunajKolicinu, ponisti or provera to the next unos, which first settles a pending amount
 * and then calls interpret. That finds the article with lookUp, works out a sale or a storno, and
 * has addLine write the grid row, raise the total and hand the line to the check. The artikli
 * table's current record is shared by all these steps, so nothing may move it in between. Text
 * that is no number travels as WrongNumber up to unos, which shows the message.
 */
#include "frontoffice/retail/LineRules.h"
#include "frontoffice/retail/TForm2.h"

#include "core/Numbers.h"
#include "data/TfrmArtMain.h"
#include "device/books/AmountText.h"
#include "device/DeviceRange.h"
#include "device/books/SalesState.h"
#include "device/link/TForm1.h"
#include "settings/SetKonfiguracija.h"

namespace kasomir {

namespace {

const QString ModeNormal = QStringLiteral("NORMAL");
const QString ModeKolicina = QStringLiteral("KOLICINA");
const QString ModePonistavanje = QStringLiteral("PONISTAVANJE");
const QString ModeProvera = QStringLiteral("PROVERA");
const QString WrongNumberText = QStringLiteral("POGRESAN BROJ");

} // namespace

// Throws instead of returning a default, so a bad cell or field stops the whole entry before a
// line is written.
double TForm2::number(const QString& text) const
{
    const std::optional<double> v = readNumber(text);
    if (!v)
        throw WrongNumber{};
    return *v;
}

double TForm2::lineAmount(double cena, double kolicina) const
{
    // For example 0.555 at 0.99: the truncating form takes 99 x 555 / 1000 = 54 hundredths, so
    // 0.54, where rounding gives 0.55.
    return IznosStavke(cena, kolicina, model() == 1 && ctx_.settings.Zaokruzi != 1);
}

void TForm2::kolicina()
{
    if (edtUnos.text().isEmpty()) {
        edtStatus.setText(QStringLiteral("Zabranjena operacija!"));
        return;
    }
    edtStatus.clear();
    // The quantity waits in edtKol for the next article. With a decimal comma "1,2345" is cut to
    // "1,234"; a negative text is refused and stays in the entry.
    const std::optional<QString> q = quantityText(edtUnos.text());
    if (!q) {
        edtStatus.setText(WrongNumberText);
        return;
    }
    edtKol.setText(*q);
    edtUnos.clear();
    edtUnos.setFocus();
    beep();
}

// Takes the entry as an amount of money. The quantity is worked out only in unos, once the article
// and its price are known; an empty entry cancels the mode and sets the amount back to zero.
void TForm2::preracunajKolicinu()
{
    RezimUnosa = ModeKolicina;
    if (edtUnos.text().isEmpty()) {
        RezimUnosa = ModeNormal;
        edtIznos.setText(zeroAmountText());
        return;
    }
    edtStatus.clear();
    const std::optional<double> iznos = readNumber(edtUnos.text());
    if (!iznos) {
        edtStatus.setText(WrongNumberText);
        return;
    }
    edtIznos.setText(fixedText(*iznos, 2));
}

void TForm2::ponisti()
{
    // SledeciRed is the next free grid row, counted from 1, so 1 means an empty bill with nothing
    // to cancel.
    if (ctx_.sales.SledeciRed == 1) {
        beep();
        ctx_.link.dialogs.showMessage(QStringLiteral("PROVERA"), QStringLiteral("Nije izvrsena promena artikla"));
        edtUnos.clear();
        return;
    }
    edtStatus.clear();
    lblProvera.setVisible(false);
    lblPonistavanje.setVisible(true);
    RezimUnosa = ModePonistavanje;
    edtUnos.setFocus();
}

void TForm2::provera()
{
    edtStatus.clear();
    lblPonistavanje.setVisible(false);
    lblProvera.setVisible(true);
    RezimUnosa = ModeProvera;
    edtUnos.setFocus();
}

void TForm2::izaberiArtikal()
{
    if (!artikli)
        return;
    const QString sifra = artikli->IzaberiSifru();
    if (sifra.isEmpty())
        return;
    // The picked code takes the same way as a typed one, so in mode NORMAL the quantity waiting in
    // edtKol applies to it.
    edtUnos.setText(sifra);
    unos();
}

void TForm2::unos()
{
    edtStatus.clear();
    lblPonistavanje.setVisible(false);
    lblProvera.setVisible(false);
    if (ctx_.dm.artikli.filtered())
        ctx_.dm.artikli.clearFilter();
    const QString entry = edtUnos.text();
    // Every entry ends in mode "NORMAL", also one that a failed device write ends.
    struct NormalAgain {
        QString& mode;
        ~NormalAgain() { mode = ModeNormal; }
    } normalAgain{RezimUnosa};

    bool failed = false;
    if (RezimUnosa == ModeKolicina) {
        // The amount is sold by an article code only; for anything else it is dropped.
        try {
            if (ctx_.dm.artikli.locate(QStringLiteral("sifra"), entry)) {
                const double cena = ctx_.dm.artikli.field("cena").asFloat();
                const double iznos = number(edtIznos.text());
                // An article without a price gives no quantity.
                if (cena == 0)
                    throw WrongNumber{};
                // An amount of 500 at price 30 gives 16.667, which the five-character rule cuts to
                // 16.66, so the quantity becomes 16.660 and the line comes to slightly less than
                // the amount typed.
                const std::optional<QString> q = quantityText(shortestText(MyRound(-3, iznos / cena)));
                if (!q)
                    throw WrongNumber{};
                edtKol.setText(*q);
            }
        } catch (const WrongNumber&) {
            failed = true;
        }
        edtIznos.setText(zeroAmountText());
        // From here on the entry is an ordinary sale, because the test below and interpret both
        // look at the mode.
        RezimUnosa = ModeNormal;
    }
    // Only in mode NORMAL does an empty entry lead to the bill; in PONISTAVANJE it ends as a wrong
    // number, and in PROVERA it finds nothing.
    if (!failed && entry.isEmpty() && RezimUnosa == ModeNormal) {
        ZBIR();
        return;
    }

    if (!failed) {
        try {
            interpret(entry);
        } catch (const WrongNumber&) {
            failed = true;
        }
    }
    // The text stays for correction only after a wrong number.
    if (failed)
        edtStatus.setText(WrongNumberText);
    else
        edtUnos.clear();
}

// The length decides the search: six characters try the barcode and then the code, eight or more
// only barcodes, other lengths only the code. On success artikli stands on the article that
// interpret, articleStorno and addLine read.
std::optional<TForm2::Path> TForm2::lookUp(const QString& entry)
{
    Table& artikli = ctx_.dm.artikli;
    const qsizetype length = entry.size();
    // The key of a code look-up: the entry, or in a storno the code of the line whose number
    // was typed. A barcode of eight or more characters never needs it, so it is not read as a
    // line number (thirteen digits are no whole number).
    QString key = entry;
    if (RezimUnosa == ModePonistavanje && length < 8) {
        const std::optional<qint32> red = readWholeNumber(entry);
        if (!red)
            throw WrongNumber{};
        StornoRed = *red;
        // StornoRed is kept for lineStorno. A number outside the grid's lines gives an empty key,
        // which byCode turns down without searching.
        key = StornoRed >= 1 && StornoRed <= MaxLines ? sgArtikli.cell(Sifra, StornoRed) : QString();
    }
    const auto byCode = [&] { return !key.isEmpty() && artikli.locate(QStringLiteral("sifra"), key); };
    if (length == 6) {
        if (artikli.locate(QStringLiteral("barkod"), entry))
            return Path::Barcode;
        return byCode() ? std::optional(Path::Code) : std::nullopt;
    }
    if (length >= 8) {
        if (artikli.locate(QStringLiteral("barkod"), entry))
            return Path::Barcode;
        // The full barcode is tried first. For 2100015012345 this second search looks for
        // 2100015000000, the article without its weight.
        if (artikli.locate(QStringLiteral("barkod"), entry.left(7) + QStringLiteral("000000")))
            return Path::Weight;
        return std::nullopt;
    }
    if (length >= 1)
        return byCode() ? std::optional(Path::Code) : std::nullopt;
    return std::nullopt;
}

void TForm2::interpret(const QString& entry)
{
    const std::optional<Path> path = lookUp(entry);
    if (!path)
        return;
    Table& artikli = ctx_.dm.artikli;
    const double cena = artikli.field("cena").asFloat();

    if (RezimUnosa == ModeProvera) {
        beep();
        ctx_.link.dialogs.showMessage(*path == Path::Code ? QStringLiteral("Provera") : QStringLiteral("PROVERA"),
                                      artikli.field("naziv").asString() + QStringLiteral(" ; CENA=") + shortestText(cena));
        return;
    }

    double amount = 0;
    if (RezimUnosa == ModePonistavanje) {
        // In a storno Path::Code means a line number was typed, so that line's own quantity is
        // cancelled; with a barcode the quantity comes from edtKol.
        const bool allowed = *path == Path::Code ? lineStorno(sgArtikli.cell(Sifra, StornoRed), cena, amount)
                                                 : articleStorno(cena, amount);
        if (!allowed) {
            // A quantity of "0" makes the test before addLine fail, so a refused storno writes no
            // line.
            edtKol.setText(QStringLiteral("0"));
            edtStatus.setText(QStringLiteral("NEMOGUCA ISPRAVKA"));
        }
    } else if (*path == Path::Code) {
        amount = lineAmount(cena, number(edtKol.text()));
    } else {
        if (*path == Path::Weight) {
            // Characters 8 to 12 are the weight in grams; the 13th is not read.
            const QString grams = entry.mid(7, 5);
            const bool digits = !grams.isEmpty() && Is_Number(grams) && grams.trimmed() == grams;
            // In 2100015012345 the characters "01234" give 1.234. From 10 kg up the five-character
            // rule drops the last digit: 12345 grams become 12.340.
            const std::optional<QString> q =
                digits ? quantityText(shortestText(grams.toInt() / 1000.0)) : std::nullopt;
            edtKol.setText(q.value_or(QStringLiteral("0")));
        }
        amount = number(edtKol.text()) * cena;
    }

    if (number(edtKol.text()) != 0)
        addLine(amount);
    // Reached also when no line was added, so a "0" set above does not stay for the next entry.
    edtKol.setText(defaultQuantityText());
}

// Cancels the whole quantity of line StornoRed, provided all lines with the same code still cover
// it. Earlier storno lines count as negative: after a line of 2 and its storno the sum is 0, and 0
// < 2 refuses a second one. A storno line cannot itself be cancelled, since its q is below zero.
bool TForm2::lineStorno(const QString& key, double cena, double& amount)
{
    const QString typed = sgArtikli.cell(Kolicina, StornoRed).trimmed();
    const double q = number(typed);
    const double a = lineAmount(cena, q);
    bool found = false;
    double Q = 0;
    double A = 0;
    for (int row = 1; row < ctx_.sales.SledeciRed; ++row) {
        if (sgArtikli.cell(Sifra, row) != key)
            continue;
        found = true;
        Q += number(sgArtikli.cell(Kolicina, row));
        A += number(sgArtikli.cell(Ukupno, row));
    }
    if (!found || Q < q || A < a || q < 0)
        return false;
    // The cell text was trimmed above; a minus sign in front of the padding blanks would not read
    // as a number.
    edtKol.setText(QStringLiteral("-") + typed);
    amount = -a;
    return true;
}

// Cancels the quantity in edtKol across all lines of the article: with 3 and 2 sold, 4 may be
// cancelled but not 6. Codes are compared as numbers here, so "007" equals "7", and a code that is
// not numeric ends as WrongNumber.
bool TForm2::articleStorno(double cena, double& amount)
{
    const double q = number(edtKol.text());
    const double code = number(ctx_.dm.artikli.field("sifra").asString());
    double Q = 0;
    double A = 0;
    for (int row = 1; row < ctx_.sales.SledeciRed; ++row) {
        if (number(sgArtikli.cell(Sifra, row)) != code)
            continue;
        Q += number(sgArtikli.cell(Kolicina, row));
        A += number(sgArtikli.cell(Ukupno, row));
    }
    if (Q < q || A < 0 || q < 0)
        return false;
    edtKol.setText(QStringLiteral("-") + edtKol.text());
    amount = -q * cena;
    return true;
}

void TForm2::addLine(double amount)
{
    const int row = ctx_.sales.SledeciRed;
    if (row > MaxLines) {
        beep();
        edtStatus.setText(QStringLiteral("RACUN JE POPUNJEN"));
        return;
    }
    Table& artikli = ctx_.dm.artikli;
    // A quantity the entry rules cannot give, or an amount beyond the device's fields (a
    // quantity typed into its box by hand, a code that landed there), is never sent.
    const double cena = artikli.field("cena").asFloat();
    // All these tests run before the first cell is written, so a refused line leaves the grid, the
    // total and SledeciRed as they were. The last one checks the total with this line included.
    if (!ruleQuantity(number(edtKol.text())) || !priceInDeviceRange(cena) || !amountInDeviceRange(amount)
        || !amountInDeviceRange(number(lblUkupno.caption()) + amount)) {
        edtKol.setText(defaultQuantityText());
        throw WrongNumber{};
    }
    beep();
    sgArtikli.setCell(Sifra, row, artikli.field("sifra").asString());
    sgArtikli.setCell(Barkod, row, artikli.field("barkod").asString());
    sgArtikli.setCell(Artikal, row, artikli.field("naziv").asString());
    sgArtikli.setCell(Kolicina, row, gridCell(edtKol.text()));
    sgArtikli.setCell(Cena, row, gridCell(shortestText(cena)));
    dropCardWait();
    lblUkupno.setCaption(fixedText(number(lblUkupno.caption()) + amount, 2));
    osveziPovracaj();
    sgArtikli.setCell(Ukupno, row, gridCell(fixedText(amount, 2)));
    sgArtikli.setCell(Stopa, row, QString::number(artikli.field("stopa").asInteger()));
    // The newest line is the one shown and selected.
    sgArtikli.setRow(row);

    racun& line = ctx_.link.TekucaStavka;
    line.vrsta = 200;
    // The numbers are read back from the cells, so the line passed on carries the same rounded
    // values as the grid. In a storno, quantity and amount keep their minus sign beside the flag.
    line.kolicina = number(sgArtikli.cell(Kolicina, row));
    line.storno = line.kolicina < 0 ? 1 : 0;
    line.sifra = sgArtikli.cell(Sifra, row).trimmed();
    const QString barkod = sgArtikli.cell(Barkod, row).trimmed();
    // A missing or non-numeric barcode is replaced by the article's code.
    line.barkod = !barkod.isEmpty() && Is_Number(barkod) ? barkod : line.sifra;
    line.naziv = sgArtikli.cell(Artikal, row).trimmed();
    line.cena = number(sgArtikli.cell(Cena, row));
    line.iznos = number(sgArtikli.cell(Ukupno, row));
    line.poreskaGrupa = sgArtikli.cell(Stopa, row).toInt();

    // The row is counted, the entry disabled and the quantity reset before the hand-over, so
    // anything Provera sets off already finds the line on the bill.
    ++ctx_.sales.SledeciRed;
    edtUnos.setEnabled(false);
    edtKol.setText(defaultQuantityText());
    ctx_.check.Provera(line);
}

} // namespace kasomir
