/*
 * Turns a typed, scanned or picked entry into an order line. unos() drives the work: interpret()
 * finds the article through lookUp(), takes the amount from lineAmount() or, when cancelling, from
 * storno(), and upisi() adds the row and shows the round again. The steps also share state outside
 * their arguments: the article table stays on the record found, and edtKol carries the quantity,
 * which storno() replaces with a negative one. Changing either between the look-up and upisi()
 * would change the row written.
 */
#include "frontoffice/narudzbina/TfrmNarudzbina.h"

#include "core/Numbers.h"
#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/books/AmountText.h"
#include "device/link/TForm1.h"
#include "frontoffice/retail/LineRules.h"
#include "settings/SetKonfiguracija.h"

namespace kasomir {

namespace {

const QString WrongNumberText = QStringLiteral("POGRESAN BROJ");

// Entries of this length or longer are barcodes only.
constexpr qsizetype BarcodeLength = 8;

} // namespace

// Throws instead of returning a fallback, so a bad number abandons the entry before a row is
// posted and unos() can report it.
double TfrmNarudzbina::number(const QString& text) const
{
    const std::optional<double> v = readNumber(text);
    if (!v)
        throw WrongNumber{};
    return *v;
}

double TfrmNarudzbina::lineAmount(double cena, double kolicina) const
{
    // The flag is true only for model 1 with Zaokruzi other than 1. Orders and cancellations both
    // come through here, so their amounts follow the same rule.
    return IznosStavke(cena, kolicina, ctx_.link.ModelKase == 1 && ctx_.settings.Zaokruzi != 1);
}

void TfrmNarudzbina::kolicina()
{
    if (edtUnosRest.text().isEmpty()) {
        edtStatusRest.setText(QStringLiteral("Zabranjena operacija!"));
        return;
    }
    edtStatusRest.clear();
    // A text that is refused leaves the quantity set earlier in force.
    const std::optional<QString> q = quantityText(edtUnosRest.text());
    if (!q) {
        edtStatusRest.setText(WrongNumberText);
        return;
    }
    edtKol.setText(*q);
    edtUnosRest.clear();
    edtUnosRest.setFocus();
    beep();
}

void TfrmNarudzbina::unos()
{
    edtStatusRest.clear();
    lblPonistavanje.setVisible(false);
    const QString entry = edtUnosRest.text();
    bool failed = false;
    if (!entry.isEmpty()) {
        try {
            // A filter left on the catalogue could keep locate() from finding an article outside
            // it.
            if (ctx_.dm.artikli.filtered())
                ctx_.dm.artikli.clearFilter();
            interpret(entry);
        } catch (const WrongNumber&) {
            failed = true;
        } catch (const DataError&) {
            failed = true;
        }
    }
    // Whatever happened, the next line is ordered in quantity 1: a cancelling quantity never
    // outlives its entry.
    edtKol.setText(defaultQuantityText());
    RezimNarudzbine = Normal;
    // After a failure the entry stays visible beside the message; otherwise it is emptied, also
    // when no article was found.
    if (failed)
        edtStatusRest.setText(WrongNumberText);
    else
        edtUnosRest.clear();
    edtUnosRest.setFocus();
}

std::optional<TfrmNarudzbina::Path> TfrmNarudzbina::lookUp(const QString& entry, const QString& key)
{
    Table& artikli = ctx_.dm.artikli;
    const auto byBarcode = [&] { return artikli.locate(QStringLiteral("barkod"), entry); };
    const auto byCode = [&] { return !key.isEmpty() && artikli.locate(QStringLiteral("sifra"), key); };
    const qsizetype length = entry.size();
    // Six characters are tried as a barcode first and then as a code, eight or more only as a
    // barcode, other lengths only as a code: "1234567" is never looked up among the barcodes. A
    // successful locate() also leaves the table on the article, which the callers rely on.
    if (length == 6 && byBarcode())
        return Path::Barcode;
    if (length >= BarcodeLength)
        return byBarcode() ? std::optional(Path::Barcode) : std::nullopt;
    return byCode() ? std::optional(Path::Code) : std::nullopt;
}

void TfrmNarudzbina::interpret(const QString& entry)
{
    // In a cancellation the entry is the position of a row of the round shown, which gives
    // the code; a barcode of eight or more characters is never read as one.
    QString key = entry;
    std::optional<Position> position;
    const bool cancelling = RezimNarudzbine == Ponistavanje;
    if (cancelling && entry.size() < BarcodeLength) {
        const std::optional<qint32> p = readWholeNumber(entry);
        if (!p)
            throw WrongNumber{};
        // Without this, a position outside the round, say 12 when it has five rows, would be
        // looked up as article code 12. An empty key makes the look-up by code fail instead.
        key.clear();
        kasomir::Query& ture = ctx_.dm.QTure;
        if (ture.active() && *p >= 1 && *p <= ture.recordCount()) {
            ture.setRecNo(*p);
            position = Position{ture.field(QStringLiteral("SIFRA")).asString(),
                                ture.field(QStringLiteral("KOLICINA")).asFloat()};
            key = position->sifra;
        }
    }
    const std::optional<Path> path = lookUp(entry, key);
    if (!path)
        return;

    const double cena = ctx_.dm.artikli.field(QStringLiteral("cena")).asFloat();
    double amount = 0;
    if (cancelling) {
        // A barcode finds the article but no position: there is nothing to cancel.
        if (!storno(*path == Path::Code ? position : std::nullopt, cena, amount)) {
            // The zero is what stops the write: the check at the end of interpret() calls upisi()
            // only for a quantity other than 0.
            edtKol.setText(QStringLiteral("0"));
            edtStatusRest.setText(QStringLiteral("NEMOGUCA ISPRAVKA"));
        }
    } else {
        amount = lineAmount(cena, number(edtKol.text()));
    }
    if (number(edtKol.text()) != 0)
        upisi(amount);
}

bool TfrmNarudzbina::storno(const std::optional<Position>& position, double cena, double& amount)
{
    if (!position)
        return false;
    const double q = position->kolicina;
    const double a = lineAmount(cena, q);

    // What the table holds of the article over all its rounds.
    kasomir::Query& sums = ctx_.dm.QStorno;
    QVariant ukKolicina;
    QVariant ukIznos;
    try {
        sums.close();
        sums.setParam(QStringLiteral("broj"), brojStola_);
        sums.setParam(QStringLiteral("sifra"), position->sifra);
        sums.open();
        if (!sums.isEmpty()) {
            ukKolicina = sums.field(QStringLiteral("uk_kolicina")).value();
            ukIznos = sums.field(QStringLiteral("uk_iznos")).value();
        }
        sums.close();
    } catch (const DataError&) {
        sums.close();
    }
    // The total is null when there is nothing to add up, and the variant is still unset after a
    // failed read; both refuse the cancellation.
    if (ukKolicina.isNull())
        return false;
    // The sums are compared at the scale the rows are entered in, so that binary remainders
    // of adding them up do not refuse a cancellation that matches them exactly.
    const double Q = MyRound(-3, ukKolicina.toDouble());
    const double A = MyRound(-2, ukIznos.toDouble());
    if (Q < q || A < a || q < 0)
        return false;
    edtKol.setText(QStringLiteral("-") + shortestText(q));
    amount = -a;
    return true;
}

void TfrmNarudzbina::upisi(double amount)
{
    beep();
    TfrmArtMain& dm = ctx_.dm;
    // Stays 1 when the query gives no row or a null, as for a table without lines.
    qint32 rbr = 1;
    {
        kasomir::Query& next = dm.QRBRSto;
        try {
            next.close();
            next.setParam(QStringLiteral("broj"), brojStola_);
            next.open();
            if (!next.isEmpty() && !next.field(0).value().isNull())
                rbr = next.field(0).asInteger();
        } catch (const DataError&) {
        }
        next.close();
    }

    Table& artikli = dm.artikli;
    Table& stost = dm.stost;
    try {
        if (!stost.active())
            stost.open();
        stost.insert();
        const auto set = [&stost](const char* name, const QVariant& value) {
            stost.field(QLatin1String(name)).setValue(value);
        };
        set("RBR", rbr);
        set("BRSTOLA", brojStola_);
        set("SIFRA", artikli.field(QStringLiteral("sifra")).value());
        set("BARKOD", artikli.field(QStringLiteral("barkod")).value());
        set("NAZIV", artikli.field(QStringLiteral("naziv")).value());
        set("CENA", artikli.field(QStringLiteral("cena")).value());
        set("STOPA", artikli.field(QStringLiteral("stopa")).value());
        const double q = number(edtKol.text());
        set("KOLICINA", q);
        set("IZNOS", amount);
        set("STORNO", q < 0 ? 1 : 0);
        set("TURA", tura());
        stost.post();
    } catch (...) {
        // An insert left open by the failure is dropped so that the next line does not start on a
        // half-filled record. The exception goes on to unos(), which shows the message.
        if (stost.editing())
            stost.cancel();
        throw;
    }
    // Reading the round again after the post brings the new row into the grid, where the next
    // cancellation can count it as a position.
    prikaziTuru(ListTure.itemIndex());
}

} // namespace kasomir
