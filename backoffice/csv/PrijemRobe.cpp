/*
 * Books a goods receipt from a file in three passes: every line is parsed, every parsed line is
 * checked, and only then are the articles changed. A bad tax rate field stops the first pass and a
 * failed check the second, both before any article is touched. The last pass runs in allOrNothing,
 * adding the quantity to the stock of a known article and inserting an unknown one. It relies on
 * the checks, because it reads the optional numbers without testing them.
 */
#include "backoffice/csv/PrijemRobe.h"

#include "backoffice/csv/AllOrNothing.h"
#include "core/csv/CSVGet.h"
#include "backoffice/csv/CsvExchange.h"
#include "core/Quoted.h"
#include "data/TfrmArtMain.h"
#include "dialogs/Dialogs.h"

#include <QSet>

#include <cmath>

namespace kasomir {

std::optional<StavkaPrijema> stavkaPrijema(const QString& line)
{
    const std::optional<qint64> stopa = readCsvWholeNumber(CSVGet(line, 5));
    if (!stopa)
        return std::nullopt;
    const auto text = [&line](int n) { return CSVGet(line, n).trimmed(); };
    return StavkaPrijema{text(1), text(2), text(3), readCsvNumber(text(4)), *stopa, readCsvNumber(text(6)),
                         text(7), text(8), text(9), readCsvNumber(text(10))};
}

QString proveraStavke(const StavkaPrijema& s, const std::function<bool(const QString&)>& grupaPostoji)
{
    // Each failed check overwrites the text before it, so the order of the checks decides what the
    // user sees: a line with no name and a price of 0 reports the price.
    QString last;
    const auto check = [&last](bool passes, const char* text) {
        if (!passes)
            last = QString::fromUtf8(text);
    };
    check(!s.sifra.isEmpty() && s.sifra.size() <= 7, "Sifra mora da ima 1-7 karaktera");
    check(!s.naziv.isEmpty() && s.naziv.size() <= 36, "Naziv mora da ima 1-36 karaktera");
    check(s.barkod.size() <= 13, "Bar kod ne sme da ima vise od 13 karaktera");
    check(s.cena.has_value(), "Cena nije dobra");
    if (s.cena) {
        check(s.cena->value != 0, "Cena ne sme da bude 0");
        check(s.cena->value >= 0, "Cena ne sme da bude negativna");
        // The decimals are counted as written, so "12,345" fails here, and so does "12,500"
        // although its value would fit.
        check(std::fabs(s.cena->value) < 1e7 && s.cena->decimals <= 2,
              "Cena mora biti u opsegu 0.00 - 9999999.99!");
    }
    check(s.stopa >= 0 && s.stopa <= 8, "Poreska stopa mora biti u opsegu 0-8!");
    check(s.kolicina.has_value(), "Kolicina nije dobra");
    if (s.kolicina) {
        check(s.kolicina->decimals <= 3, "Kolicina moze da ima najvise 3 decimale!");
        check(s.kolicina->value >= 0, "Kolicina ne sme da bude negativna!");
    }
    check(s.jm.size() <= 3, "Jedinica mere ne sme da ima vise od 3 karaktera");
    check(s.vrsta.isEmpty() || s.vrsta == u"J" || s.vrsta == u"P",
          "Ako se koristi, vrsta artikla moze imati samo vrednost 'J' ili 'P'!");
    // This text includes the group code, so it is set directly instead of through check. An empty
    // group is allowed.
    if (!s.grupa.isEmpty() && !grupaPostoji(s.grupa))
        last = QStringLiteral("Ne postoji grupa: ") + quoted(s.grupa) + QStringLiteral(" u sifrarniku grupa");
    check(s.minimum.has_value(), "Minimalna kolicina nije dobra");
    if (s.minimum)
        check(s.minimum->decimals <= 3, "Minimalna kolicina moze da ima najvise 3 decimale!");
    return last;
}

namespace {

// The group codes of GRUPA, letter case folded.
QSet<QString> groupCodes(TfrmArtMain& dm)
{
    // The codes are read once for the whole file, so the check of each line needs no query of its
    // own.
    QSet<QString> codes;
    dm.Upit.close();
    dm.Upit.setSql(QStringLiteral("SELECT SIFGRUPA As Rezultat FROM GRUPA"));
    dm.Upit.open();
    for (dm.Upit.first(); !dm.Upit.eof(); dm.Upit.next())
        codes.insert(dm.Upit.field(QStringLiteral("rezultat")).asString().toCaseFolded());
    dm.Upit.close();
    return codes;
}

void setLineValues(Table& a, const StavkaPrijema& s)
{
    setFileText(a.field("naziv"), s.naziv);
    setFileText(a.field("barkod"), s.barkod);
    // The price and the minimum must have values here, which proveraStavke has made sure of.
    a.field("cena").setValue(s.cena->value);
    a.field("stopa").setValue(s.stopa);
    setFileText(a.field("VRSTA"), s.vrsta);
    setFileText(a.field("JM"), s.jm);
    setFileText(a.field("SIFGRUPA"), s.grupa);
    // A minimum of 0 is not written, so an existing article keeps the one it had.
    if (s.minimum->value > 0)
        a.field("MINLAG").setValue(s.minimum->value);
}

} // namespace

void CsvExchange::BitBtn1Click()
{
    QStringList lines;
    if (!readChosen(QStringLiteral("Prijem.CSV"), lines))
        return;
    QVector<StavkaPrijema> stavke;
    stavke.reserve(lines.size());
    for (const QString& line : lines) {
        const std::optional<StavkaPrijema> s = stavkaPrijema(line);
        // The message quotes the field untrimmed, and the receipt ends at the first such line.
        if (!s)
            notAWholeNumber(dialogs_.service, CSVGet(line, 5));
        stavke << *s;
    }
    const QSet<QString> groups = groupCodes(dm_);
    const auto grupaPostoji = [&groups](const QString& code) { return groups.contains(code.toCaseFolded()); };
    QString failedCode;
    QString failedText;
    // The loop does not stop at a failure, so the message names the last failing line of the file,
    // not the first.
    for (const StavkaPrijema& s : stavke) {
        const QString text = proveraStavke(s, grupaPostoji);
        if (!text.isEmpty()) {
            failedCode = s.sifra;
            failedText = text;
        }
    }
    if (!failedText.isEmpty()) {
        dialogs_.DialogMain.tekst.setText(QStringLiteral("Artikal ") + quoted(failedCode) + QStringLiteral(": ") + failedText);
        dialogs_.PrikaziDialogMain();
        return;
    }
    Table& a = dm_.artikli;
    allOrNothing(dialogs_, {&a, &dm_.sastavnica, &dm_.stost}, [&] {
        for (const StavkaPrijema& s : stavke) {
            // The previous line's row is stored before the search, so a code repeated in the file
            // finds it: quantities 2 and 3 for a new article add up to a stock of 5.
            a.checkBrowseMode();
            if (a.locate(QStringLiteral("sifra"), s.sifra)) {
                a.edit();
                setLineValues(a, s);
                Field& lager = a.field("lager");
                // Rounding to three decimals removes binary remainders: 0.1 + 0.2 is stored as
                // 0.3, not 0.30000000000000004.
                lager.setValue(roundToScale(lager.asFloat() + s.kolicina->value, 3));
            } else {
                a.insert();
                setFileText(a.field("sifra"), s.sifra);
                setLineValues(a, s);
                a.field("lager").setValue(s.kolicina->value);
            }
        }
        a.checkBrowseMode();
    });
}

} // namespace kasomir
