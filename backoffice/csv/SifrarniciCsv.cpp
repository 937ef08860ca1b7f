/*
 * Imports any of five code lists with one loop, driven by a description of the list instead of
 * code for each. opis picks the table, the proposed file name and the columns; sifrarnikLoad then
 * deletes the rows in view and inserts one row per line, converting each field by its column's
 * kind. A new column needs only an entry in opis, as long as one of the three kinds suits it.
 */
#include "backoffice/csv/AllOrNothing.h"
#include "core/csv/CSVGet.h"
#include "backoffice/csv/CsvExchange.h"
#include "backoffice/csv/CsvNumbers.h"
#include "data/TfrmArtMain.h"
#include "dialogs/Dialogs.h"

namespace kasomir {

namespace {

// A field of a code-list file: a text cut to its width, a whole number, or the
// administrator mark ("T" in either letter case).
struct Kolona {
    enum class Vrsta { Tekst, CeoBroj, Admin };
    const char* field;
    Vrsta vrsta;
    // Used for texts only; a text column left at 0 would be cut to nothing.
    int sirina = 0;
};

// The order of kolone is the order of the fields in the file: the first entry takes field 1. The
// table is held by reference and belongs to the data module.
struct OpisSifrarnika {
    Table& table;
    QString fileName;
    QVector<Kolona> kolone;
};

OpisSifrarnika opis(TfrmArtMain& dm, CsvRazmena::Sifrarnik s)
{
    using V = Kolona::Vrsta;
    switch (s) {
    case CsvRazmena::Sifrarnik::Partneri:
        return {dm.partner, QStringLiteral("Partner.CSV"),
                {{"SIFPARTNER", V::Tekst, 7}, {"NAZIV", V::Tekst, 60}, {"ADRESA", V::Tekst, 50}, {"PIB", V::Tekst, 20},
                 {"SIFMESTO", V::Tekst, 7}, {"ZIRO", V::Tekst, 35}}};
    case CsvRazmena::Sifrarnik::Mesta:
        return {dm.mesto, QStringLiteral("Mesto.CSV"), {{"SIFMESTO", V::Tekst, 7}, {"NAZIV", V::Tekst, 30}, {"PTT", V::Tekst, 5}}};
    case CsvRazmena::Sifrarnik::Operateri:
        return {dm.konobari, QStringLiteral("Operateri.CSV"),
                {{"RBR", V::CeoBroj}, {"NAZIV", V::Tekst, 30}, {"SIFKONOB", V::Tekst, 7}, {"ADMIN", V::Admin}}};
    case CsvRazmena::Sifrarnik::Stolovi:
        return {dm.stolovi, QStringLiteral("Stolovi.CSV"), {{"BRSTOLA", V::CeoBroj}, {"NAZIV", V::Tekst, 20}}};
    // Groups leave the switch for the return below it, so the function also has a result after the
    // last case.
    case CsvRazmena::Sifrarnik::Grupe:
        break;
    }
    return {dm.grupa, QStringLiteral("Grupe.CSV"), {{"SIFGRUPA", V::Tekst, 7}, {"NAZIV", V::Tekst, 50}}};
}

} // namespace

void CsvExchange::sifrarnikLoad(CsvRazmena::Sifrarnik sifrarnik)
{
    const OpisSifrarnika s = opis(dm_, sifrarnik);
    QStringList lines;
    if (!readChosen(s.fileName, lines))
        return;
    Table& t = s.table;
    allOrNothing(dialogs_, {&t}, [&] {
        deleteView(t);
        for (const QString& line : lines) {
            t.insert();
            for (int i = 0; i < s.kolone.size(); ++i) {
                const Kolona& k = s.kolone[i];
                const QString text = CSVGet(line, i + 1);
                Field& f = t.field(QLatin1String(k.field));
                switch (k.vrsta) {
                case Kolona::Vrsta::Tekst:
                    // Longer texts are cut without a message: a place name of 35 characters keeps
                    // its first 30.
                    setFileText(f, text.left(k.sirina));
                    break;
                case Kolona::Vrsta::CeoBroj:
                    // An empty or unreadable number ends the import, and the old rows come back.
                    f.setValue(csvWholeNumberOrError(dialogs_.service, text));
                    break;
                case Kolona::Vrsta::Admin:
                    // " t " counts as the mark; any other text, an empty one included, stores
                    // false.
                    f.setValue(text.trimmed().compare(QStringLiteral("T"), Qt::CaseInsensitive) == 0);
                    break;
                }
            }
        }
        t.checkBrowseMode();
    });
}

} // namespace kasomir
