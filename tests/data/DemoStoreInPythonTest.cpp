// The DBF store that kasomir-initdb --demo writes and the data module posts to, against an
// independent reader and writer of FoxPro tables: Debian's python3-dbf.
#include "data/Statement.h"
#include "data/TfrmArtMain.h"
#include "data/dbf/DbfTable.h"
#include "dialogs/Dialogs.h"
#include "tests/data/dbf/PythonDbf.h"
#include "tests/support/ScriptedDialogService.h"
#include "tools/InitDb.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kasomir::test {

namespace {

// Prints {file: [[values of a live row] ...]} for the tables named "mode:file" after the folder.
// Values in SQLite's form: booleans 0/1, dates ISO, text trimmed, null for a null.
// Mode "nulls" reads through the null flags, mode "raw" reads the stored bytes ignoring them.
const char* const kReadScript = R"(
import dbf, json, os, sys, datetime, decimal
from dbf import ver_33 as v
def plain(x):
    if x is None or isinstance(x, type(dbf.Null)): return None
    if isinstance(x, bool): return int(x)
    if isinstance(x, str): return x.rstrip()
    if isinstance(x, datetime.datetime): return x.isoformat(' ')
    if isinstance(x, datetime.date): return x.isoformat()
    if isinstance(x, decimal.Decimal): return float(x)
    return x
def raw(t, r, name):
    fd = t._meta[name]
    data = r._data[fd[v.START]:fd[v.END]]
    return t._meta.fieldtypes[fd[v.TYPE]]['Retrieve'](data, fd, t._meta.memo, t._meta.decoder)
out = {}
for arg in sys.argv[2:]:
    mode, name = arg.split(':')
    t = dbf.Table(os.path.join(sys.argv[1], name), default_data_types={'C': str, 'L': bool, 'D': datetime.date,
                                                                     'T': datetime.datetime})
    t.open(dbf.READ_ONLY)
    out[name] = [[plain(r[f] if mode == 'nulls' else raw(t, r, f)) for f in t.field_names]
                 for r in t if not dbf.is_deleted(r)]
    t.close()
print(json.dumps(out, ensure_ascii=False))
)";

// A sale line of bill 1 the way another FoxPro program would write it, then one with nulls.
const char* const kAppendScript = R"(
import dbf, sys, datetime
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_WRITE)
t.append((40, 1, datetime.date(2024, 3, 1), '2', '8601234567899', 'МЛЕКО 1Л', 120.0, 0, 0, 1.5, 180.0, 2024))
N = dbf.Null
t.append((41, 1, datetime.date(2024, 3, 1), '3', N, N, 85.5, N, 0, 2.0, 171.0, 2024))
t.close()
)";

// Visual FoxPro gives each nullable field the next bit of the null flags, in field order;
// python3-dbf 0.96 instead takes the bit of the field's position among all fields. The two
// numberings agree only while no required field comes before a nullable one, so only in such
// tables can python3-dbf's nulls be compared with ours. Elsewhere python3-dbf is made to read
// the stored values without the null flags, and only our non-null values are compared.
bool nullsNumberedAlike(const QVector<DbfField>& fields)
{
    bool requiredSeen = false;
    for (const DbfField& f : fields) {
        if (f.nullable && requiredSeen)
            return false;
        requiredSeen = requiredSeen || !f.nullable;
    }
    return true;
}

class DemoStoreInPythonTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (pythonWithDbf().isEmpty())
            GTEST_SKIP() << "python3 with the dbf module is not installed";
        createDatabase(DatabaseKind::Dbf, dir.path(), true);
        dm.OtvoriBazu(int(DatabaseKind::Dbf), dir.path());
    }

    QString file(const TableDef& t) const { return QDir(dir.path()).filePath(t.name.toLower() + QStringLiteral(".dbf")); }

    // Posts a bill with its lines, an instalment, a table order, a book entry, an article and a partner.
    void postThroughTheDataModule()
    {
        dm.racuni.insert();
        dm.racuni.field("BROJ").setValue(1);
        dm.racuni.field("DATUM").setValue(QDate(2024, 3, 1));
        dm.racuni.field("VREME").setValue("10:15:00");
        dm.racuni.field("GOTOVINA").setValue(232.25);
        dm.racuni.field("GODINA").setValue(2024);
        dm.racuni.post();
        for (const char* sifra : {"1", "8"}) {
            dm.prodato.insert();
            dm.prodato.field("datum").setValue(QDate(2024, 3, 1));
            dm.prodato.field("sifra").setValue(sifra);
            dm.prodato.field("naziv").setValue(QStringLiteral("ХЛЕБ Ђђ"));
            dm.prodato.field("cena").setValue(50);
            dm.prodato.field("stopa").setValue(0);
            dm.prodato.field("prodato").setValue(1.125);
            dm.prodato.field("iznos").setValue(56.25);
            dm.prodato.post();
        }
        dm.rate.insert();
        dm.rate.field("RBR").setValue(1);
        dm.rate.field("IZNOS").setValue(232.25);
        dm.rate.field("DATUM").setValue(QDateTime(QDate(2024, 3, 1), QTime(10, 15, 30)));
        dm.rate.field("NACIN").setValue(1);
        dm.rate.field("TIPKART").setValue("VISA");
        dm.rate.post();

        ASSERT_TRUE(dm.stolovi.locate("BRSTOLA", 3));
        dm.stost.insert();
        dm.stost.field("RBR").setValue(1);
        dm.stost.field("SIFRA").setValue("6");
        dm.stost.field("NAZIV").setValue("PLJESKAVICA");
        dm.stost.field("KOLICINA").setValue(2);
        dm.stost.field("IZNOS").setValue(900);
        dm.stost.field("TURA").setValue(1);
        dm.stost.post();

        dm.knjiga.insert();
        dm.knjiga.field("SUMA").setValue(123456789012LL);
        dm.knjiga.post();

        dm.artikli.insert();
        dm.artikli.field("sifra").setValue("11");
        dm.artikli.field("naziv").setValue(QStringLiteral("ЧОКОЛАДА"));
        dm.artikli.field("cena").setValue(99.99);
        dm.artikli.field("stopa").setValue(1);
        dm.artikli.field("lager").setValue(-2.5);
        dm.artikli.post();

        dm.partner.insert();
        dm.partner.field("SIFPARTNER").setValue("3");
        dm.partner.field("NAZIV").setValue(QStringLiteral("Ђорђевић и синови"));
        dm.partner.post();
    }

    // Every live row of the table as SQLite returns it through our engine.
    QVector<QVector<QVariant>> ourRows(const TableDef& t)
    {
        Statement st(dm.kasadb.handle(), QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t.name));
        QVector<QVector<QVariant>> rows;
        while (st.step()) {
            QVector<QVariant> row;
            for (int i = 0; i < t.columns.size(); ++i)
                row << st.value(i);
            rows << row;
        }
        return rows;
    }

    QTemporaryDir dir;
    ScriptedDialogService service;
    Dialogs dialogs{service, [] { return 1; }};
    TfrmArtMain dm{dialogs};
};

std::string text(const QJsonValue& v) { return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString(); }

} // namespace

TEST_F(DemoStoreInPythonTest, EveryTableReadsTheSameInPython)
{
    postThroughTheDataModule();
    QStringList args{dir.path()};
    QHash<QString, bool> alike;
    for (const TableDef& t : storeSchema()) {
        alike[t.name] = nullsNumberedAlike(DbfTable::open(file(t)).fields());
        args << (alike[t.name] ? QStringLiteral("nulls:") : QStringLiteral("raw:")) + t.name.toLower() +
                    QStringLiteral(".dbf");
    }
    // The posted tables whose nulls are compared; the others are compared on their values.
    for (const char* t : {"RACUNI", "prodato", "STOST", "KNJIGA"})
        EXPECT_TRUE(alike[QString::fromUtf8(t)]) << t;
    const QJsonObject python = QJsonDocument::fromJson(runPython(kReadScript, args)).object();

    for (const TableDef& t : storeSchema()) {
        const QVector<QVector<QVariant>> ours = ourRows(t);
        const QJsonArray theirs = python[t.name.toLower() + QStringLiteral(".dbf")].toArray();
        ASSERT_EQ(theirs.size(), ours.size()) << t.name.toStdString();
        for (int r = 0; r < ours.size(); ++r) {
            const QJsonArray row = theirs[r].toArray();
            ASSERT_EQ(row.size(), t.columns.size()) << t.name.toStdString();
            for (int c = 0; c < t.columns.size(); ++c) {
                const QVariant& our = ours[r][c];
                if (our.isNull() && !alike[t.name])
                    continue;
                EXPECT_EQ(text(row[c]), text(QJsonValue::fromVariant(our)))
                    << t.name.toStdString() << " row " << r << " " << t.columns[c].name.toStdString();
            }
        }
    }
}

TEST_F(DemoStoreInPythonTest, SaleLinesPythonWritesAreReadByTheDataModule)
{
    postThroughTheDataModule();
    runPython(kAppendScript, {file(*findTable("prodato"))});

    dm.racuni.close();
    dm.prodato.close();
    dm.racuni.open();
    dm.prodato.open();
    ASSERT_TRUE(dm.racuni.locate("BROJ", 1));
    ASSERT_EQ(dm.prodato.recordCount(), 4);
    ASSERT_TRUE(dm.prodato.locate("rbr", 40));
    EXPECT_EQ(dm.prodato.field("naziv").asString(), QStringLiteral("МЛЕКО 1Л"));
    EXPECT_EQ(dm.prodato.field("barkod").asString(), QStringLiteral("8601234567899"));
    EXPECT_EQ(dm.prodato.field("datum").asDate(), QDate(2024, 3, 1));
    EXPECT_DOUBLE_EQ(dm.prodato.field("prodato").asFloat(), 1.5);
    EXPECT_DOUBLE_EQ(dm.prodato.field("iznos").asFloat(), 180);
    ASSERT_TRUE(dm.prodato.locate("rbr", 41));
    EXPECT_EQ(dm.prodato.field("sifra").asString(), QStringLiteral("3"));
    EXPECT_TRUE(dm.prodato.field("barkod").isNull());
    EXPECT_TRUE(dm.prodato.field("naziv").isNull());
    EXPECT_TRUE(dm.prodato.field("storno").isNull());
    EXPECT_DOUBLE_EQ(dm.prodato.field("cena").asFloat(), 85.5);

    // The next line the program posts is numbered after python's.
    dm.prodato.insert();
    dm.prodato.field("sifra").setValue("1");
    dm.prodato.post();
    EXPECT_EQ(dm.prodato.field("rbr").asInteger(), 42);
}

} // namespace kasomir::test
