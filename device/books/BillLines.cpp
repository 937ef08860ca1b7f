/*
 * Books acknowledged sale lines and payments into the database. A sale line makes the bill's row
 * when there is none, adds its own row and then lowers the stock of the article and its
 * components; a payment adds to the bill's sums and gets a RATE row. Both run inside a
 * StepTransaction committed as the last statement, so an exception on the way leaves before the
 * commit. ObracunGotovine has no such step: it only sets the cash sum on the bill's row.
 */
#include "device/books/BillBooks.h"

#include "data/DataError.h"
#include "data/Field.h"
#include "data/TfrmArtMain.h"
#include "device/books/StepTransaction.h"
#include "device/link/TForm1.h"

namespace kasomir {

namespace {

// Money and quantities are worked out to four decimals before the column's own scale applies.
double fourDecimals(double v) { return roundToScale(v, 4); }

} // namespace

void BillBooks::UpisStavke(const racun& line)
{
    StepTransaction step(dm_, {&dm_.racuni, &dm_.prodato, &dm_.artikli});
    // One instant for the whole step: the bill's year and the line's date never straddle midnight.
    const QDateTime vreme = now();
    const int godina = yearAt(vreme);
    if (!locateBill(godina, broj())) {
        keepSentTableBill(godina);
        insertBill(vreme);
    }

    Table& p = dm_.prodato;
    p.insert();
    p.field("brrac").setValue(broj());
    p.field("godina").setValue(godina);
    p.field("datum").setValue(vreme.date());
    p.field("sifra").setValue(line.sifra);
    p.field("barkod").setValue(line.barkod);
    p.field("naziv").setValue(line.naziv);
    p.field("cena").setValue(fourDecimals(line.cena));
    // Only a storno of exactly 1 marks a void line; other values are stored as 0.
    p.field("storno").setValue(line.storno == 1 ? 1 : 0);
    p.field("stopa").setValue(line.poreskaGrupa);
    p.field("prodato").setValue(fourDecimals(line.kolicina));
    p.field("iznos").setValue(fourDecimals(line.iznos));
    p.post();

    changeStock(line.sifra, line.kolicina);
    step.commit();
}

void BillBooks::insertBill(const QDateTime& vreme)
{
    Table& r = dm_.racuni;
    r.insert();
    r.field("DATUM").setValue(vreme.date());
    r.field("VREME").setValue(vreme.time().toString(QStringLiteral("HH:mm:ss")));
    r.field("OSLPROM").setValue(QStringLiteral("NE"));
    // Operator and table come from the same bill as broj() and yearAt(): the one being booked if
    // set, else the one being sold now.
    const StepBill bill = booking_ ? *booking_ : currentBill();
    r.field("SIFOPER").setValue(bill.sifoper);
    r.field("BRSTOLA").setValue(bill.brstola);
    r.field("BROJ").setValue(broj());
    r.field("BROJ_DOK").setValue(QString::number(broj()));
    r.field("GODINA").setValue(yearAt(vreme));
    r.field("CEK").setValue(0);
    r.field("KARTICA").setValue(0);
    r.field("GOTOVINA").setValue(0);
    r.post();
}

void BillBooks::changeStock(const QString& sifra, double quantity)
{
    // An article that is not in the table changes no stock, but its sale line stays booked.
    if (!dm_.artikli.locate(QStringLiteral("sifra"), sifra))
        return;
    // The components belong to the article as stored, whatever letter case the line has.
    const QString stored = dm_.artikli.field("sifra").asString();
    changeLager(quantity);

    struct Component {
        QString sifsas;
        double kolicina;
    };
    // The components are copied out and the query closed before the stock changes, because each
    // change moves and posts the artikli row.
    QVector<Component> components;
    Query& q = dm_.QSastavnica;
    q.close();
    q.setParam(QStringLiteral("sifartikla"), stored);
    q.open();
    for (q.first(); !q.eof(); q.next())
        components.append({q.field("sifsas").asString(), q.field("kolicina").asFloat()});
    q.close();

    // Component quantities are per unit of the article: 0.25 in a sale of 3 lowers that component
    // by 0.75. Only one level is followed, and a component without an article row is skipped.
    for (const Component& c : std::as_const(components))
        if (dm_.artikli.locate(QStringLiteral("sifra"), c.sifsas))
            changeLager(c.kolicina * quantity);
}

void BillBooks::changeLager(double by)
{
    Table& a = dm_.artikli;
    a.edit();
    // Rounded to the column's three decimals here, so that the stock rule never sees more.
    a.field("lager").setValue(roundToScale(fourDecimals(a.field("lager").asFloat() - by), 3));
    a.post();
}

void BillBooks::UpisUplate(const racun& line)
{
    StepTransaction step(dm_, {&dm_.racuni, &dm_.rate});
    // A bill row the caller already has in editing (ObracunGotovine) is kept in editing.
    const QDateTime vreme = now();
    // Without a bill row the payment sums are skipped, but addPayment still writes the RATE row.
    const bool hasBill = locateBill(yearAt(vreme), broj());
    if (hasBill)
        dm_.racuni.edit();
    addPayment(line, hasBill, vreme);
    if (hasBill)
        dm_.racuni.post();
    step.commit();
}

// Adds the payment to the matching sum of the bill and inserts its RATE row. The bill's row must
// already be in editing when hasBill is true, and posting it is left to the caller. A payment kind
// other than 0, 1 or 2 returns before anything is changed.
void BillBooks::addPayment(const racun& line, bool hasBill, const QDateTime& vreme)
{
    const int godina = yearAt(vreme);
    Table& r = dm_.racuni;
    const auto add = [&](const char* column) {
        if (hasBill)
            r.field(column).setValue(r.field(column).asFloat() + line.iznosPlacanja);
    };
    double iznos = 0;
    switch (line.nacinPlacanja) {
    case 0:
        add("GOTOVINA");
        // For cash the RATE amount comes from gotovina, while the bill's sum above grows by
        // iznosPlacanja.
        iznos = line.gotovina;
        break;
    case 1:
        add("CEK");
        iznos = line.iznosPlacanja;
        break;
    case 2:
        add("KARTICA");
        iznos = line.iznosPlacanja;
        break;
    default:
        return;
    }

    // The query supplies the payment's number within the bill. A null result or a database error
    // leaves it at 1, so a failed lookup does not stop the payment from being booked.
    qint32 rbr = 1;
    Query& q = dm_.QBrRate;
    try {
        q.close();
        q.setParam(QStringLiteral("broj"), broj());
        q.setParam(QStringLiteral("god"), godina);
        q.open();
        if (!q.field("Broj").isNull())
            rbr = q.field("Broj").asInteger();
        q.close();
    } catch (const DataError&) {
        rbr = 1;
    }

    Table& t = dm_.rate;
    t.insert();
    t.field("BROJ").setValue(broj());
    t.field("GODINA").setValue(godina);
    t.field("RBR").setValue(rbr);
    t.field("DATUM").setValue(QDateTime(vreme.date(), QTime(0, 0)));
    t.field("IZNOS").setValue(iznos);
    t.field("NACIN").setValue(line.nacinPlacanja);
    // The card columns are set only for kind 2; cash and cheque rows leave them untouched.
    if (line.nacinPlacanja == 2) {
        t.field("TIPKART").setValue(line.tipKartice);
        t.field("BROJKART").setValue(line.brojKartice);
        t.field("BRTRANS").setValue(line.brojTransakcije);
    }
    t.post();
}

void BillBooks::ObracunGotovine()
{
    const int godina = year();
    if (!locateBill(godina, broj()))
        return;
    Query& q = dm_.QSumaStavke;
    q.close();
    // Every line of the bill is summed, void lines included, with the sign its iznos was stored
    // with.
    q.setSql(QStringLiteral("select sum(iznos) AS SUMA from prodato where brrac=:broj and godina=:god"));
    q.setParam(QStringLiteral("broj"), broj());
    q.setParam(QStringLiteral("god"), godina);
    q.open();
    const double suma = q.field("SUMA").asFloat();
    q.close();

    // The cash sum is replaced, not added to: lines of 1000 with CEK 300 and KARTICA 200 give 500,
    // whatever GOTOVINA held before.
    Table& r = dm_.racuni;
    r.edit();
    r.field("GOTOVINA").setValue(suma - r.field("CEK").asFloat() - r.field("KARTICA").asFloat());
}

} // namespace kasomir
