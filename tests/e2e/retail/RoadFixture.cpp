/*
 * Sets up a shop's database in a temporary folder, seeds it with two earlier bills over a short
 * connection, then starts the engine on that folder. The tests key a bill into the engine, and the
 * check helpers read the result back from the database folder, not from the engine. The clock,
 * dialog service and folder belong to the fixture, so they outlive each engine that a restart
 * replaces.
 */
#include "tests/e2e/retail/RoadFixture.h"
#include "tests/support/StoredRows.h"

#include "data/Database.h"
#include "data/Statement.h"

namespace kasomir::test {

// Model 5 on Dbf gives "Model5Dbf". Test name suffixes must be unique and free of punctuation, so
// both parameters go in without a separator.
std::string roadCaseName(const testing::TestParamInfo<std::tuple<int, DatabaseKind>>& info)
{
    return "Model" + std::to_string(std::get<0>(info.param))
           + (std::get<1>(info.param) == DatabaseKind::Dbf ? "Dbf" : "Mdb");
}

void RoadTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    e2e::createRetailDatabase(kind(), dir.path());
    {
        // The block ends this connection before restart() starts the engine on the same folder.
        Database db;
        db.open(int(kind()), dir.path());
        const char* insert = "INSERT INTO RACUNI (BROJ, GODINA, DATUM, STATUS, CEK, KARTICA, GOTOVINA) "
                             "VALUES (:broj, :god, :datum, 1, 0, 0, 10)";
        db.execute(insert, {{"broj", 41}, {"god", 2025}, {"datum", "2025-03-04"}});
        // Last year's number is the higher one on purpose: numbering that ignored the year would
        // go on with 100, not the 42 that keyTheRoadLines() expects.
        db.execute(insert, {{"broj", 99}, {"god", 2024}, {"datum", "2024-12-30"}});
        const char* line = "INSERT INTO prodato (rbr, brrac, godina, datum, sifra, barkod, naziv, cena, storno, stopa, "
                           "prodato, iznos) VALUES (:rbr, :broj, :god, :datum, '1', '1', 'HLEB', 50, 0, 0, 1, 50)";
        db.execute(line, {{"rbr", 1}, {"broj", 99}, {"god", 2024}, {"datum", "2024-12-30"}});
        db.execute(line, {{"rbr", 2}, {"broj", 41}, {"god", 2025}, {"datum", "2025-03-04"}});
    }
    restart();
}

void RoadTest::restart()
{
    // Assignment alone would build the new engine while the old one still had the folder in use.
    e.reset();
    e = std::make_unique<RetailEngine>(clock, service, kind(), dir.path(), model(), overTcp());
}

void RoadTest::killAndRestart()
{
    // Taken out first, or the device would be destroyed with the engine and its open receipt lost.
    std::unique_ptr<Simulator> device = std::move(e->device);
    e.reset();
    // Faults set before the kill must not hit the restarted engine; the device's state is left as
    // it was.
    device->faults() = {};
    e = std::make_unique<RetailEngine>(clock, service, kind(), dir.path(), model(), overTcp(), std::move(device));
}

QVariant RoadTest::stored(const QString& sql, const QVariantMap& params) const
{
    return stored::value(int(kind()), dir.path(), sql, params);
}

QStringList RoadTest::rows(const QString& sql) const
{
    return stored::rows(int(kind()), dir.path(), sql);
}

double RoadTest::lager(const QString& sifra) const
{
    return stored(QStringLiteral("SELECT lager FROM artikli WHERE sifra=:s"), {{"s", sifra}}).toDouble();
}

QString RoadTest::line(int row) const
{
    QStringList cells;
    // Trimming removes the padding of the cells, so an empty line reads as five bars, "|||||".
    for (int col = TForm2::Sifra; col <= TForm2::Ukupno; ++col)
        cells << e->form.sgArtikli.cell(col, row).trimmed();
    return cells.join(u'|');
}

QStringList RoadTest::billLines(int broj) const
{
    return rows(QStringLiteral("SELECT TRIM(sifra), prodato, iznos, storno FROM prodato WHERE brrac=%1 AND "
                               "godina=2025 ORDER BY rbr")
                    .arg(broj));
}

void RoadTest::keyTheRoadLines()
{
    // Typed without Enter: the multiply key turns the 2 into the quantity for the code that
    // follows.
    e->type("2");
    e->press(Key::KeypadMultiply);
    e->enter("1");
    // The bill is in the database with its first line.
    EXPECT_EQ(rows("SELECT BROJ, STATUS FROM RACUNI WHERE GODINA=2025 ORDER BY BROJ"), (QStringList{"41|1", "42|0"}));
    e->enter("8601234567899");
    // The quantity comes from the barcode, not from keys: the line is booked as article 11 with
    // 1.25.
    e->enter("2345678012505");
    e->enter("7");
    e->press(Key::KeypadMinus);
    // After the minus key this 2 is a line number, so the second line (the milk) is voided.
    e->enter("2");
}

void RoadTest::expectRoadBillBooked() const
{
    // The void is a fifth line with negative values. The amounts add up to 100 + 120 + 1250 + 800
    // - 120 = 2150, which the payments of 200 and 1950 cover.
    EXPECT_EQ(billLines(42),
              (QStringList{"1|2|100|0", "2|1|120|0", "11|1.25|1250|0", "7|1|800|0", "2|-1|-120|1"}));
    // The cash part of the bill, not the 2000,00 handed over.
    EXPECT_EQ(rows("SELECT RBR, NACIN, IZNOS FROM RATE WHERE BROJ=42 AND GODINA=2025 ORDER BY RBR"),
              (QStringList{"1|1|200", "2|0|1950"}));
    // One pizza (7) takes its own stock from 0 to -1 and its components 8 and 9 from 12.5 to 12.4
    // and from 8.25 to 8.17.
    const struct {
        const char* sifra;
        double lager;
    } stock[] = {{"1", 98}, {"2", 40}, {"11", 98.75}, {"7", -1}, {"8", 12.4}, {"9", 8.17}, {"3", 30}};
    for (const auto& s : stock)
        EXPECT_DOUBLE_EQ(lager(s.sifra), s.lager) << s.sifra;
}

void RoadTest::expectError(const QString& tekst, Button TDialog::*button)
{
    // Only queues the answer, so it must be called before the step that raises the box. The
    // handler runs after this function has returned, hence the captures by value.
    service.expect(QStringLiteral("TDialog"), [tekst, button](ModalModel& m) {
        auto& box = static_cast<TDialog&>(m);
        EXPECT_EQ(box.Naslov.caption(), QStringLiteral("Greska!"));
        EXPECT_EQ(box.tekst.text(), tekst);
        (box.*button).click();
    });
}

} // namespace kasomir::test
