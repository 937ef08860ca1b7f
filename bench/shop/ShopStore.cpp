/*
 * Fills a freshly created database with years of made-up sales by INSERT ... SELECT over a
 * generated number column. Everything about a row, from its bill and day to its article and price,
 * is computed from its number, so the same size and last day give the same rows. The tables agree
 * only because their statements repeat the same expressions, which must be changed together.
 */
#include "bench/shop/ShopStore.h"

#include "tools/InitDb.h"

namespace kasomir::bench {

// For 1,000,000 lines this gives 300,000 bills. With 0 lines nothing is added to what
// createDatabase made.
ShopSize ShopSize::ofLines(int lines, const QDate& lastDay)
{
    return {lines, lines * 3 / 10, lines > 0 ? 60000 : 0, 10, lastDay};
}

namespace {

// The numbers 0 .. n-1 as column i, for an INSERT ... SELECT.
QString numbers(int n)
{
    // n must be at least 1, as row 0 comes before the test.
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%1) ").arg(n - 1);
}

// Runs the statement with those of the values it names.
void run(Database& db, const QString& sql, const QVariantMap& values)
{
    QVariantMap params;
    // This is a text search, so :firstYear also counts as :first; the statements here that use one
    // use both.
    for (auto v = values.begin(); v != values.end(); ++v)
        if (sql.contains(u':' + v.key()))
            params.insert(v.key(), v.value());
    db.execute(sql, params);
}

} // namespace

void createShopStore(DatabaseKind kind, const QString& folder, const ShopSize& size)
{
    createDatabase(kind, folder, true);
    if (size.lines == 0)
        return;
    Database db;
    db.open(int(kind), folder);
    // Ten years make 3,650 days. Of 300,000 bills the last, 299,999, falls on day
    // 299999*3650/300000 = 3649, which is lastDay, so the last day has sales.
    const int days = size.years * 365;
    const QDate firstDay = size.lastDay.addDays(1 - days);
    // perYear is rounded up to keep the year within range: 25 bills over 10 years give 3 a year,
    // and bill 24 lands in year 24/3 = 8, where 2 a year would give 12.
    const int firstYear = size.lastDay.year() - size.years + 1;
    // Bill b (from 0) is sold on day b*days/bills from the first day, in its year's order.
    const QVariantMap common{{"bills", size.bills},
                             {"days", days},
                             {"first", firstDay.toString(Qt::ISODate)},
                             {"perYear", (size.bills + size.years - 1) / size.years},
                             {"firstYear", firstYear},
                             {"articles", size.articles},
                             {"lines", size.lines}};
    db.execute(QStringLiteral("BEGIN"));
    run(db, numbers(size.articles) +
                   QStringLiteral("INSERT INTO artikli (sifra,barkod,naziv,cena,stopa,JM,lager,VRSTA,SIFGRUPA,MINLAG) "
                                  "SELECT CAST(i+101 AS TEXT), CAST(8600000000000+i AS TEXT), "
                                  "'ARTIKAL '||(i+101), 10+(i%500), i%3, 'kom', 1000, NULL, '1', 0 FROM n"),
               common);
    // BROJ restarts at 1 after perYear bills, while BRFISIS runs on.
    run(db, numbers(size.bills) +
                   QStringLiteral("INSERT INTO RACUNI (BROJ,GODINA,DATUM,NAZIVKUPCA,SIFPARTNER,REZIM,STATUS,BRSTOLA,"
                                  "SIFOPER,VREME,CEK,KARTICA,GOTOVINA,BRFISIS,BROJ_DOK,ROK,CLAN,OSLPROM) "
                                  "SELECT i%:perYear+1, :firstYear+i/:perYear, date(:first,'+'||(i*:days/:bills)||' days'), "
                                  "NULL, NULL, 0, 1, 0, 2, '12:00:00', 0, 0, 100, i+1, CAST(i%:perYear+1 AS TEXT), 0, "
                                  "NULL, 'NE' FROM n"),
               common);
    // The same BROJ and GODINA tie each payment to its bill. Its 100 matches GOTOVINA, not the sum
    // of the lines.
    run(db, numbers(size.bills) +
                   QStringLiteral("INSERT INTO RATE (BROJ,GODINA,RBR,IZNOS,DATUM,NACIN,BROJKART,TIPKART,BRTRANS) "
                                  "SELECT i%:perYear+1, :firstYear+i/:perYear, 1, 100, "
                                  "date(:first,'+'||(i*:days/:bills)||' days')||' 12:00:00', 0, NULL, NULL, NULL FROM n"),
               common);
    // Line l (from 0) is on bill l*bills/lines.
    run(db, numbers(size.lines) +
                   QStringLiteral("INSERT INTO prodato (rbr,brrac,datum,sifra,barkod,naziv,cena,storno,stopa,prodato,"
                                  "iznos,godina) "
                                  "SELECT i+1, b%:perYear+1, date(:first,'+'||(b*:days/:bills)||' days'), "
                                  "CAST(a+101 AS TEXT), NULL, 'ARTIKAL '||(a+101), 10+(a%500), 0, a%3, 1, 10+(a%500), "
                                  ":firstYear+b/:perYear "
                                  "FROM (SELECT i, CAST(i*CAST(:bills AS REAL)/:lines AS INTEGER) AS b, "
                                  "(i*7919)%:articles AS a FROM n)"),
               common);
    db.execute(QStringLiteral("COMMIT"));
}

} // namespace kasomir::bench
