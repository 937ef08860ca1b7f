/*
 * Fills a database with a small set of sample rows that refer to one another by code.
 * insertDemoData() lists the rows table by table and insertRows() turns each list into
 * parameterised INSERT statements. Nothing is cleared or looked up first, so a second call inserts
 * the same codes again.
 */
#include "tools/InitDb.h"

#include <QVariantList>

namespace kasomir {

namespace {

// The values of a row are matched to the columns by position. A row shorter than the column list
// gives invalid QVariants for the rest; surplus values are ignored.
void insertRows(Database& db, const QString& table, const QStringList& columns, const QList<QVariantList>& rows)
{
    QStringList cols;
    QStringList marks;
    for (const QString& c : columns) {
        cols << u'"' + c + u'"';
        marks << u':' + c;
    }
    // Columns STOPA and IZNOS give ("STOPA","IZNOS") VALUES (:STOPA,:IZNOS); the parameter map is
    // keyed by the same names, without the colon.
    const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u','));
    for (const QVariantList& row : rows) {
        QVariantMap params;
        for (int i = 0; i < columns.size(); ++i)
            params.insert(columns[i], row.value(i));
        db.execute(sql, params);
    }
}

} // namespace

void insertDemoData(Database& db)
{
    // Nine rows, 0 to 8: 0 gets 20, 1 gets 10 and the others 0. The stopa values of the articles
    // below (0, 1 and 2) are all among them.
    QList<QVariantList> stope;
    for (int g = 0; g <= 8; ++g)
        stope << QVariantList{g, g == 0 ? 20.0 : g == 1 ? 10.0 : 0.0};
    insertRows(db, QStringLiteral("PORSTOPE"), {"STOPA", "IZNOS"}, stope);

    insertRows(db, QStringLiteral("KONOBARI"), {"RBR", "SIFKONOB", "NAZIV", "ADMIN"},
               {{1, "1", "Administrator", true}, {2, "2", "Konobar", false}});

    insertRows(db, QStringLiteral("GRUPA"), {"SIFGRUPA", "NAZIV"}, {{"1", "PEKARA"}, {"2", "MLECNI PROIZVODI"},
                                                                     {"3", "PICE"}, {"4", "HRANA"}});

    // An invalid QVariant marks a column left without a value, as opposed to an empty text.
    const QVariant none;
    insertRows(db, QStringLiteral("artikli"),
               {"sifra", "barkod", "naziv", "cena", "stopa", "JM", "lager", "VRSTA", "SIFGRUPA", "MINLAG"},
               {
                   {"1", none, "HLEB", 50.00, 0, "kom", 100.0, none, "1", 10.0},
                   {"2", "8601234567899", "MLEKO 1L", 120.00, 0, "kom", 40.0, none, "2", 5.0},
                   {"3", none, "JOGURT", 85.50, 0, "kom", 30.0, none, "2", 0.0},
                   {"4", none, "KAFA ESPRESO", 150.00, 0, "kom", 500.0, "P", "3", 0.0},
                   {"5", none, "SOK OD NARANDZE", 200.00, 0, "kom", 60.0, "P", "3", 0.0},
                   {"6", none, "PLJESKAVICA", 450.00, 0, "kom", 50.0, "J", "4", 0.0},
                   {"7", none, "PICA CAPRICIOSA", 800.00, 0, "kom", 0.0, "J", "4", 0.0},
                   {"8", none, "SIR", 900.00, 1, "kg", 12.5, none, "2", 1.0},
                   {"9", none, "SUNKA", 1200.00, 1, "kg", 8.25, none, "4", 1.0},
                   {"10", none, "KESA", 5.00, 2, "kom", 1000.0, none, none, 0.0},
               });
    // SIFRA and SIFSAS are both codes from artikli: article 7 is made up of 0.1 of article 8 and
    // 0.08 of article 9. Renumbering the articles means changing these rows too.
    insertRows(db, QStringLiteral("SASTAV"), {"KOLICINA", "NAZIV", "SIFRA", "SIFSAS"},
               {{0.1, "SIR", "7", "8"}, {0.08, "SUNKA", "7", "9"}});

    // Each table starts with SIFKONOB -1, which matches neither code in KONOBARI.
    QList<QVariantList> stolovi;
    for (int s = 1; s <= 10; ++s)
        stolovi << QVariantList{s, QStringLiteral("STO %1").arg(s), -1};
    insertRows(db, QStringLiteral("STOLOVI"), {"BRSTOLA", "NAZIV", "SIFKONOB"}, stolovi);

    insertRows(db, QStringLiteral("MESTO"), {"SIFMESTO", "NAZIV", "PTT"},
               {{"11000", "Beograd", "11000"}, {"21000", "Novi Sad", "21000"}, {"18000", "Nis", "18000"}});
    // SIFMESTO has to be one of the codes inserted into MESTO just above.
    insertRows(db, QStringLiteral("PARTNER"), {"SIFPARTNER", "NAZIV", "PIB", "ADRESA", "SIFMESTO", "ZIRO"},
               {{"1", "Prodavnica Jug doo", "101234569", "Kneza Milosa 1", "11000", "160-1234-56"},
                {"2", "Ugostitelj Sever", "206543217", "Bulevar 5", "21000", none}});
}

} // namespace kasomir
