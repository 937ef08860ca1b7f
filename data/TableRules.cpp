/*
 * Hangs the checks and automatic values of the store's tables on their events. The constructor
 * calls one method per table, and each assigns lambdas that run later, when a field is set or a
 * row is posted or deleted. Field handlers refuse a value or carry it on to other rows; beforePost
 * handlers look for duplicates, then turn empty texts into nulls and fill defaults; onPostError
 * handlers put a failed write into words. A refusal ends in silentAbort(), in most cases after a
 * message. The handlers share the data module's query objects, such as dm_.Upit, so each use sets
 * the query up afresh.
 */
#include "data/TableRules.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "data/ValidacijaPIB.h"
#include "dialogs/Dialogs.h"

#include <cmath>

namespace kasomir {

namespace {

bool isEmpty(const Field& f) { return f.isNull() || f.asString().isEmpty(); }

// Fields already null are left untouched; only a value whose text is empty is cleared, so a column
// left blank is stored as null and not as an empty text.
void nullIfEmpty(DataSet& ds, const QStringList& names)
{
    for (const QString& n : names)
        if (!ds.field(n).isNull() && ds.field(n).asString().isEmpty())
            ds.field(n).clear();
}

void defaultIfEmpty(DataSet& ds, const QStringList& names, const QVariant& value)
{
    for (const QString& n : names)
        if (isEmpty(ds.field(n)))
            ds.field(n).setValue(value);
}

bool hasMoreDecimals(double v, int scale) { return std::fabs(roundToScale(v, scale) - v) > 1e-9 * std::max(1.0, std::fabs(v)); }

} // namespace


// Shows the text in the main dialog and aborts only when the answer is 1. With another answer it
// returns, and the validator that called it ends normally, so code placed after a call must expect
// to run.
void TableRules::refuseValue(const QString& text)
{
    d_.DialogMain.tekst.setText(text);
    d_.PrikaziDialogMain();
    // Cleared only after the dialog has been shown, so that the next use of it starts from 0.
    d_.DialogMain.twoButtons = 0;
    if (d_.DialogMain.mainAnswer == 1)
        silentAbort();
}

void TableRules::warning(const QString& text) { d_.service.message(text); }

// Runs a counting query through the shared dm_.Upit. The SQL must name its result column Rezultat,
// as the number is read by that name, and the keys of params are the parameter names without the
// colon. A DataError is left to the caller, and each caller here turns it into an abort.
int TableRules::count(const QString& sql, const QVariantMap& params)
{
    dm_.Upit.close();
    dm_.Upit.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        dm_.Upit.setParam(it.key(), it.value());
    dm_.Upit.open();
    // Read before the query is closed, as the value belongs to the open result.
    const int n = dm_.Upit.field(QStringLiteral("rezultat")).asInteger();
    dm_.Upit.close();
    return n;
}

// Table and key are pasted into the SQL, so they must be fixed names from the code; the key's
// value is bound. A null key equals nothing in SQL, so it counts 0 and passes here, to be dealt
// with by the write itself.
void TableRules::duplicateCheck(DataSet& ds, const QString& table, const QString& key, const QString& message)
{
    int n = 0;
    try {
        n = count(QStringLiteral("SELECT COUNT(*) As Rezultat FROM %1 WHERE %2=:kljuc").arg(table, key),
                  {{QStringLiteral("kljuc"), ds.field(key).value()}});
    } catch (const DataError&) {
        warning(QStringLiteral("Greska prilikom unosa u tabelu %1!").arg(table.toLower()));
        silentAbort();
    }
    // Only a row being inserted is refused: it is not stored yet, so even a count of 1 means
    // another row has the key. A row being edited finds itself, and a count of 1 is normal there.
    if (n > 0 && ds.state() == DataSetState::Insert) {
        warning(message);
        silentAbort();
    }
}

// A key violation gets its own message and every other failure gets otherText. The text and the
// flag are captured by value because the handler runs long after this call has returned. With
// rateCleanUp the row is also cancelled, before the abort, if TfrmRateShowing() says so.
void TableRules::postError(Table& t, const QString& otherText, bool rateCleanUp)
{
    t.onPostError = [this, otherText, rateCleanUp](DataSet& ds, const QString& error) {
        d_.showMessage(QStringLiteral("Greska"), error == keyViolationText() ? QStringLiteral("DUPLA SIFRA!") : otherText);
        if (rateCleanUp && dm_.TfrmRateShowing())
            ds.cancel();
        silentAbort();
    };
}

// The handlers capture this, so the object must live as long as the tables can still raise their
// events.
TableRules::TableRules(TfrmArtMain& dm) : dm_(dm), d_(dm.dialogs)
{
    artikli();
    prodato();
    partner();
    mesto();
    racuni();
    stolovi();
    konobari();
    stost();
    sastav();
    rate();
    grupa();
}

void TableRules::artikli()
{
    Table& t = dm_.artikli;
    t.beforePost = [this](DataSet& ds) {
        // Comes first, so that a refused duplicate leaves the row's other fields as they were
        // typed.
        duplicateCheck(ds, QStringLiteral("artikli"), QStringLiteral("sifra"),
                       QStringLiteral("Artikal sa tom sifrom vec postoji!"));
        nullIfEmpty(ds, {"barkod", "VRSTA", "JM", "SIFGRUPA"});
        if (ds.field("MINLAG").isNull())
            ds.field("MINLAG").setValue(0);
    };
    postError(t, QStringLiteral("OBAVEZAN UNOS U POLJA SIFRA,NAZIV,CENA,PORESKA GRUPA I LAGER ILI DUPLA SIFRA"));

    t.field("cena").onValidate = [this](Field&, const QVariant& v) {
        const double cena = v.toDouble();
        const QString range = QStringLiteral("Losa vrednost! Cena je u opsegu 0.00 - 9999999.99!");
        // The size is judged by the digits of the whole part: 9999999.99 gives 9999999, seven
        // digits, and passes; 10000000 has eight and is refused. The decimals are tested last.
        if (cena == 0)
            refuseValue(QStringLiteral("Cena ne sme da bude 0!"));
        else if (QString::number(qint64(std::trunc(cena))).size() > 7)
            refuseValue(range);
        else if (hasMoreDecimals(cena, 2))
            refuseValue(range);
    };
    t.field("stopa").onValidate = [this](Field&, const QVariant& v) {
        if (v.toLongLong() < 0 || v.toLongLong() > 8)
            refuseValue(QStringLiteral("Losa vrednost! Koristite brojeve 0-8!"));
    };
    t.field("lager").onValidate = [this](Field&, const QVariant& v) {
        if (hasMoreDecimals(v.toDouble(), 3))
            refuseValue(QStringLiteral("Losa vrednost! Iznos za lager moze da ima najvise 3 decimale!"));
    };
    // Looks at the first character only, and its case counts: "P" passes, "p" is refused. An empty
    // text passes too, and beforePost makes it null.
    t.field("VRSTA").onValidate = [this](Field&, const QVariant& v) {
        const QString s = v.toString();
        if (!s.isEmpty() && s[0] != u'J' && s[0] != u'P')
            refuseValue(QStringLiteral("Losa vrednost! Koristite slova 'J' i 'P'!"));
    };
    t.field("MINLAG").onValidate = [this](Field&, const QVariant& v) {
        if (hasMoreDecimals(v.toDouble(), 3))
            refuseValue(QStringLiteral("Losa vrednost! Iznos za minimalni lager moze da ima najvise 3 decimale!"));
    };

    // Copies the new rate to the STOST rows with this article's code as the field changes, not
    // with the article's post. A DataError is swallowed, so a failed copy does not stop the
    // editing of the article.
    t.field("stopa").onChange = [this](Field& f) {
        try {
            dm_.Query.setSql(QStringLiteral("UPDATE STOST SET STOPA=:stopa WHERE SIFRA=:sifra"));
            dm_.Query.setParam(QStringLiteral("stopa"), f.value());
            dm_.Query.setParam(QStringLiteral("sifra"), f.dataSet().field("sifra").value());
            dm_.Query.execSql();
        } catch (const DataError&) {
        }
    };
    // SASTAV holds a copy of the article's name beside its code, which the SIFSAS check in
    // sastav() fills in; this keeps the copy in step when the article is renamed.
    t.field("naziv").onChange = [this](Field& f) {
        try {
            dm_.Query.setSql(QStringLiteral("UPDATE SASTAV SET NAZIV=:naziv WHERE SIFSAS=:sifra"));
            dm_.Query.setParam(QStringLiteral("naziv"), f.value());
            dm_.Query.setParam(QStringLiteral("sifra"), f.dataSet().field("sifra").value());
            dm_.Query.execSql();
            // The open rows are read again to show the new name, but not while one of them is
            // being edited.
            if (dm_.sastavnica.active() && !dm_.sastavnica.editing())
                dm_.sastavnica.requery();
        } catch (const DataError&) {
        }
    };
}

void TableRules::prodato()
{
    dm_.prodato.beforePost = [this](DataSet& ds) {
        qint64 rbr = 1;
        try {
            // Closed and opened again, so the number is worked out from the rows as they stand at
            // this post.
            dm_.Qrbr.close();
            dm_.Qrbr.open();
            if (!dm_.Qrbr.field("Broj").isNull())
                rbr = dm_.Qrbr.field("Broj").asLargeInt();
            dm_.Qrbr.close();
        } catch (const DataError&) {
            // Also undoes a number already read if the closing of the query is what failed.
            rbr = 1;
        }
        ds.field("rbr").setValue(rbr);
    };
}

void TableRules::partner()
{
    Table& t = dm_.partner;
    t.beforePost = [this](DataSet& ds) {
        duplicateCheck(ds, QStringLiteral("PARTNER"), QStringLiteral("SIFPARTNER"),
                       QStringLiteral("Partner sa tom sifrom vec postoji!"));
        nullIfEmpty(ds, {"ADRESA", "PIB", "SIFMESTO", "ZIRO"});
    };
    postError(t, QStringLiteral("OBAVEZAN UNOS U POLJA SIFRA I NAZIV"));
    // The value is trimmed for the check only; the field receives it as it was given. An empty one
    // passes, as PIB is optional.
    t.field("PIB").onValidate = [this](Field&, const QVariant& v) {
        const QString pib = v.toString().trimmed();
        if (!pib.isEmpty() && ValidacijaPIB(pib) == -1)
            refuseValue(QStringLiteral("Losa vrednost za PIB!"));
    };
    // A successful locate() also moves dm_.mesto to the row found. An unknown code is aborted
    // whatever the answer to the message, unlike in refuseValue().
    t.field("SIFMESTO").onValidate = [this](Field&, const QVariant& v) {
        const QString code = v.toString();
        if (code.isEmpty() || dm_.mesto.locate(QStringLiteral("SIFMESTO"), code))
            return;
        d_.service.beep();
        d_.showMessage(QStringLiteral("GRESKA"), QStringLiteral("Ne postoji mesto sa tom sifrom"));
        silentAbort();
    };
}

void TableRules::mesto()
{
    dm_.mesto.beforePost = [this](DataSet& ds) {
        duplicateCheck(ds, QStringLiteral("MESTO"), QStringLiteral("SIFMESTO"),
                       QStringLiteral("Mesto sa tom sifrom vec postoji!"));
    };
    postError(dm_.mesto, QStringLiteral("OBAVEZAN UNOS U POLJA SIFRA,NAZIV I PTT"));
}

void TableRules::racuni()
{
    Table& t = dm_.racuni;
    t.beforePost = [this](DataSet& ds) {
        nullIfEmpty(ds, {"SIFPARTNER", "NAZIVKUPCA"});
        defaultIfEmpty(ds, {"STATUS", "BRSTOLA", "BRFISIS", "GODINA", "ROK", "CEK", "KARTICA"}, 0);
        Field& gotovina = ds.field("GOTOVINA");
        // Null becomes 0 and the rest is rounded to two decimals, so 10.456 is stored as 10.46.
        gotovina.setValue(gotovina.isNull() ? 0.0 : roundToScale(gotovina.asFloat(), 2));
        // A document number left blank takes the bill's own number; one that was typed is kept.
        if (ds.field("BROJ_DOK").asString().trimmed().isEmpty())
            ds.field("BROJ_DOK").setValue(ds.field("BROJ").asString());
        // Set at every post from the current mode, over whatever the row held.
        ds.field("REZIM").setValue(dm_.RezimRestoran() ? 1 : 0);
        defaultIfEmpty(ds, {"OSLPROM"}, QStringLiteral("NE"));
        nullIfEmpty(ds, {"CLAN"});
    };
    t.field("SIFPARTNER").onValidate = [this](Field& f, const QVariant& v) {
        const QString code = v.toString();
        if (code.isEmpty())
            return;
        if (!dm_.partner.locate(QStringLiteral("SIFPARTNER"), code)) {
            d_.service.beep();
            d_.showMessage(QStringLiteral("GRESKA"), QStringLiteral("Ne postoji partner sa tom sifrom"));
            silentAbort();
        }
        // Relies on locate() having made the partner's row current. An empty code returns earlier,
        // so the buyer's name already in the row stays.
        f.dataSet().field("NAZIVKUPCA").setValue(dm_.partner.field("NAZIV").value());
    };
    t.field("OSLPROM").onValidate = [this](Field&, const QVariant& v) {
        if (v.toString() != u"DA" && v.toString() != u"NE")
            refuseValue(QStringLiteral("Losa vrednost! Izberite neku od vrednosti: DA ili NE!"));
    };
    // Lets one letter stand for the word: "d" or "Da" gives DA, "n" gives NE. Other text sets
    // nothing and the field keeps its value.
    t.field("OSLPROM").onSetText = [](Field& f, const QString& text) {
        const QString first = text.left(1).toUpper();
        if (first == u"N")
            f.setValue(QStringLiteral("NE"));
        else if (first == u"D")
            f.setValue(QStringLiteral("DA"));
    };
}

void TableRules::stolovi()
{
    Table& t = dm_.stolovi;
    t.beforePost = [this](DataSet& ds) {
        duplicateCheck(ds, QStringLiteral("STOLOVI"), QStringLiteral("BRSTOLA"),
                       QStringLiteral("Sto sa tom sifrom vec postoji!"));
        if (ds.field("SIFKONOB").isNull())
            ds.field("SIFKONOB").setValue(-1);
    };
    postError(t, QStringLiteral("OBAVEZAN UNOS U POLJE BROJ STOLA I NAZIV"));
    // Null and text that is no number convert to 0, so they are refused as well.
    t.field("BRSTOLA").onValidate = [this](Field&, const QVariant& v) {
        if (v.toLongLong() <= 0)
            refuseValue(QStringLiteral("Losa vrednost! Koristite brojeve vece od 0!"));
    };
    // A table with rows in STOST cannot be deleted. If they cannot be counted, the deletion is
    // aborted too, with no message.
    t.beforeDelete = [this](DataSet& ds) {
        int n = 0;
        try {
            n = count(QStringLiteral("SELECT COUNT(*) As Rezultat FROM STOST WHERE BRSTOLA=:broj"),
                      {{QStringLiteral("broj"), ds.field("BRSTOLA").value()}});
        } catch (const DataError&) {
            silentAbort();
        }
        if (n > 0) {
            warning(QStringLiteral("Sto nije prazan.Nemoguce brisanje stola!"));
            silentAbort();
        }
    };
}

void TableRules::konobari()
{
    Table& t = dm_.konobari;
    t.beforePost = [this](DataSet& ds) {
        const QString message = QStringLiteral("Konobar/Operater sa tom sifrom vec postoji!");
        if (ds.state() == DataSetState::Insert) {
            duplicateCheck(ds, QStringLiteral("KONOBARI"), QStringLiteral("SIFKONOB"), message);
        } else {
            // duplicateCheck() refuses only inserts, so an edited row is checked here, with its
            // own stored row left out by RBR. Editing row 3 with code 7 counts 0 if it alone has
            // that code, and 1 if row 5 has it too.
            int n = 0;
            try {
                n = count(QStringLiteral("SELECT COUNT(*) As Rezultat FROM KONOBARI WHERE SIFKONOB=:kljuc AND RBR<>:rbr"),
                          {{QStringLiteral("kljuc"), ds.field("SIFKONOB").value()},
                           {QStringLiteral("rbr"), ds.field("RBR").value()}});
            } catch (const DataError&) {
                warning(QStringLiteral("Greska prilikom unosa u tabelu konobari!"));
                silentAbort();
            }
            if (n > 0) {
                warning(message);
                silentAbort();
            }
        }
        nullIfEmpty(ds, {"NAZIV"});
        if (ds.field("ADMIN").isNull())
            ds.field("ADMIN").setValue(false);
    };
    postError(t, QStringLiteral("OBAVEZAN UNOS U POLJA SIFRA I RBR ILI DUPLA SIFRA"));
    t.field("RBR").onValidate = [this](Field&, const QVariant& v) {
        const qint64 rbr = v.toLongLong();
        // The model is asked at each check, so a change of it applies at once. The number 20
        // passes for model 1 but not for model 2, and 0 is refused only for model 4.
        const int model = dm_.ModelKase();
        if (model == 1 || model == 5) {
            if (rbr < 0 || rbr > 24)
                refuseValue(QStringLiteral("Losa vrednost! Koristite brojeve 0-24!"));
        } else if (model == 4) {
            if (rbr < 1 || rbr > 64)
                refuseValue(QStringLiteral("Losa vrednost! Koristite brojeve 1-64!"));
        } else if (rbr < 0 || rbr > 15) {
            refuseValue(QStringLiteral("Losa vrednost! Koristite brojeve 0-15!"));
        }
    };
}

void TableRules::stost()
{
    dm_.stost.beforePost = [](DataSet& ds) { nullIfEmpty(ds, {"BARKOD"}); };
}

void TableRules::sastav()
{
    Table& t = dm_.sastavnica;
    postError(t, QStringLiteral("OBAVEZAN UNOS U POLJA SIFRA I KOLICINA"));
    // Looks the code up in ARTIKLI with a query of its own, dm_.UpitNaziv, and fills in the
    // article's name beside it.
    t.field("SIFSAS").onValidate = [this](Field& f, const QVariant& v) {
        bool found = false;
        QVariant naziv;
        try {
            dm_.UpitNaziv.close();
            dm_.UpitNaziv.setSql(QStringLiteral("SELECT NAZIV As Rezultat FROM ARTIKLI WHERE SIFRA=:sifra"));
            dm_.UpitNaziv.setParam(QStringLiteral("sifra"), v.toString().trimmed());
            dm_.UpitNaziv.open();
            // Both results are taken while the query is open; a code with no article leaves found
            // false.
            found = !dm_.UpitNaziv.isEmpty();
            naziv = dm_.UpitNaziv.field(QStringLiteral("rezultat")).value();
            dm_.UpitNaziv.close();
        } catch (const DataError&) {
            d_.showMessage(QStringLiteral("Greska"), QStringLiteral("DOSLO JE DO GRESKE PRILIKOM UNOSA!"));
            if (d_.DialogMain.mainAnswer == 1) {
                // The row is cancelled before the abort, so a failed lookup drops the whole entry,
                // while an unknown code below leaves the row open for correction.
                f.dataSet().cancel();
                silentAbort();
            }
        }
        if (found) {
            f.dataSet().field("NAZIV").setValue(naziv);
            return;
        }
        d_.showMessage(QStringLiteral("Greska"), QStringLiteral("NE POSTOJI ARTIKAL SA TOM SIFROM!"));
        if (d_.DialogMain.mainAnswer == 1)
            silentAbort();
    };
}

void TableRules::rate()
{
    Table& t = dm_.rate;
    t.beforePost = [this](DataSet& ds) {
        // The key is three fields together, which duplicateCheck() cannot express: RBR 2 may occur
        // under two different BROJ, but once within the same GODINA and BROJ. As there, only
        // inserts are refused.
        int n = 0;
        try {
            n = count(QStringLiteral("SELECT COUNT(*) As Rezultat FROM RATE WHERE GODINA=:godina AND BROJ=:broj AND RBR=:rbr"),
                      {{QStringLiteral("godina"), ds.field("GODINA").value()},
                       {QStringLiteral("broj"), ds.field("BROJ").value()},
                       {QStringLiteral("rbr"), ds.field("RBR").value()}});
        } catch (const DataError&) {
            silentAbort();
        }
        if (n > 0 && ds.state() == DataSetState::Insert) {
            warning(QStringLiteral("Redni broj vec postoji!"));
            silentAbort();
        }
        nullIfEmpty(ds, {"BROJKART", "TIPKART", "BRTRANS"});
    };
    postError(t, QStringLiteral("OBAVEZAN UNOS U POLJE RBR,IZNOS,DATUM,NACIN ILI DUPLA SIFRA"), true);
}

void TableRules::grupa()
{
    dm_.grupa.beforePost = [this](DataSet& ds) {
        duplicateCheck(ds, QStringLiteral("GRUPA"), QStringLiteral("SIFGRUPA"),
                       QStringLiteral("Grupa sa tom sifrom vec postoji!"));
        nullIfEmpty(ds, {"NAZIV"});
    };
    postError(dm_.grupa, QStringLiteral("OBAVEZAN UNOS U POLJE ILI DUPLA SIFRA"));
}

} // namespace kasomir
