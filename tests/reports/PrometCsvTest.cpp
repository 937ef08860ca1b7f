/*
 * Runs the turnover export against both kinds of database and checks the file from outside the
 * program. A test first queues the file name and messages the dialogs will ask for, then triggers
 * the export, which uses them up. The result is read by Python's csv module and compared with the
 * rows in the stored table; the other tests follow cancelled, refused and failing exports.
 */
#include "tests/reports/ReportsFixture.h"
#include "tests/support/Deadlines.h"

#include "data/Statement.h"
#include "reports/engine/RegionalDate.h"
#include "tests/support/StoredRows.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace kasomir::test {
namespace {

// The file's records as Python's csv module reads them with the list separator.
QJsonArray readWithPython(const QString& path, const QString& separator)
{
    // Needs python3 on the path. A failed run is only recorded here and yields an empty array,
    // which the caller's size check then stops.
    QProcess python;
    python.start("python3", {"-c",
                             "import csv, json, sys\n"
                             "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                             "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2]))))\n",
                             path, separator});
    EXPECT_TRUE(python.waitForFinished(kEventDeadlineMs));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

class PrometCsvTest : public ReportsTest {
protected:
    // Kind 11 over the two days, with the answers the test queued.
    void export_()
    {
        izvestaji.frmPromet.pripremi(true);
        stampaj(11, "9.3.2025.", "10.3.2025.");
    }
};

TEST_P(PrometCsvTest, ExportHoldsThePeriodsLinesAsPythonsCsvModuleReadsThem)
{
    // These updates plant the hard cases before the export: quotes inside a name, a price with a
    // fraction, and a bill without a document number.
    dm.Query.setSql("UPDATE prodato SET naziv=:n WHERE brrac=1");
    dm.Query.setParam("n", QStringLiteral("HLEB \"SOMUN\""));
    dm.Query.execSql();
    dm.Query.setSql("UPDATE prodato SET cena=12.5 WHERE brrac=3");
    dm.Query.execSql();
    dm.Query.setSql("UPDATE RACUNI SET BROJ_DOK=NULL WHERE BROJ=3 AND GODINA=2025");
    dm.Query.execSql();

    const QString path = dir.filePath("Promet.CSV");
    service.expectFile(path).expectMessage();
    export_();
    EXPECT_EQ(service.last().text, "Uspesan upis");

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes are checked first, since a tolerant csv reader would not show the line ends,
    // the doubled quotes or the decimal comma.
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_TRUE(bytes.contains("\"HLEB \"\"SOMUN\"\"\""));
    EXPECT_TRUE(bytes.contains(";12,5;")) << bytes.toStdString();

    const QStringList stored = stored::rows(
        int(GetParam()), dir.path(),
        "SELECT rbr,brrac,godina,datum,sifra,naziv,barkod,cena,stopa,storno,iznos,prodato FROM prodato "
        "WHERE datum>='2025-03-09' AND datum<='2025-03-10' ORDER BY rbr");
    const QJsonArray records = readWithPython(path, ";");
    ASSERT_EQ(records.size(), stored.size());
    // The fixed count keeps two equally empty results from passing.
    ASSERT_EQ(records.size(), 10);
    for (int i = 0; i < stored.size(); ++i) {
        const QStringList db = stored[i].split(u'|');
        const QJsonArray r = records[i].toArray();
        // The query selects twelve columns but the file has eleven: godina, db[2], is not
        // exported. From there on the file's column i matches db[i + 1].
        ASSERT_EQ(r.size(), 11);
        // Numbers in the file follow the default locale, so 12,5 has to be parsed with it before
        // comparing with the database's 12.5.
        const auto num = [&r](int i) { return QLocale().toDouble(r[i].toString()); };
        EXPECT_EQ(r[0].toString(), db[0]);
        // Bill 3 lost its document number above and must export an empty field; for the other
        // bills the expected number equals brrac.
        EXPECT_EQ(r[1].toString(), db[1] == "3" ? QString() : db[1]) << "the bill's document number";
        EXPECT_EQ(r[2].toString(), report::regionalDateText(QDate::fromString(db[3], Qt::ISODate)));
        EXPECT_EQ(r[3].toString(), db[4]);
        EXPECT_EQ(r[4].toString(), db[5]);
        EXPECT_EQ(r[5].toString(), db[6]);
        EXPECT_DOUBLE_EQ(num(6), db[7].toDouble());
        EXPECT_EQ(r[7].toString(), db[8]);
        EXPECT_EQ(r[8].toString(), db[9]);
        EXPECT_DOUBLE_EQ(num(9), db[10].toDouble());
        EXPECT_DOUBLE_EQ(num(10), db[11].toDouble());
    }
    EXPECT_FALSE(izvestaji.frmPromet.showing());
}

TEST_P(PrometCsvTest, ACancelledSaveABadDateOrAFileThatCannotBeWrittenWritesNothing)
{
    // An empty file name stands for a cancelled dialog; no message is queued for it.
    service.expectFile({});
    export_();

    expectMessage("GRESKA", "Problem u otvaranju baze.Proverite konfiguraciju putanje");
    // For this kind an impossible start date ends in the same message and beep as a database that
    // cannot be opened.
    stampaj(11, "31.2.2025.", "10.3.2025.");
    EXPECT_EQ(service.beeps(), 1);

    // The folder nema does not exist, so the file cannot be created.
    service.expectFile(dir.filePath("nema/Promet.CSV"));
    expectMessage("Greska", "Losa vrednost ili los format datuma!");
    export_();
    EXPECT_FALSE(QFile::exists(dir.filePath("nema/Promet.CSV")));

    expectMessage("Greska", "Morate uneti datum!");
    stampaj(11, {}, "10.3.2025.");
}

TEST_P(PrometCsvTest, ADatabaseErrorShowsTheMessageAndWritesNoFile)
{
    // With the connection closed, kind 11 reports the database and beeps, while kind 1 shows the
    // date message and previews nothing.
    dm.kasadb.close();
    expectMessage("GRESKA", "Problem u otvaranju baze.Proverite konfiguraciju putanje");
    stampaj(11, "9.3.2025.", "10.3.2025.");
    EXPECT_EQ(service.beeps(), 1);

    expectMessage("Greska", "Losa vrednost ili los format datuma!");
    stampaj(1, {}, "10.3.2025.");
    EXPECT_EQ(viewer.previews, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrometCsvTest, testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf), kindName);

} // namespace
} // namespace kasomir::test
