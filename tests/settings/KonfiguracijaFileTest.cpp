/*
 * Checks how the settings record travels to Konfiguracija.dat and back, and how the record answers
 * for port paths and the service code. The file is JSON: load returns the record, an error text
 * and whether the file exists, and save returns an empty string when it succeeds. The rule behind
 * the failure tests is that a refused file yields the default record plus an error, and its bytes
 * stay as they were. Each fixture test has its own temporary folder, so a file exists there only
 * if the test wrote it.
 */
#include "settings/KonfiguracijaFile.h"
#include "tests/support/TestFiles.h"

#include <QFileInfo>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kasomir;

namespace {

class KonfiguracijaFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    KonfiguracijaFile file{dir.path()};

    QString filePath(const QString& name = QStringLiteral("Konfiguracija.dat")) const
    {
        return QDir(dir.path()).filePath(name);
    }
    void write(const QByteArray& bytes, const QString& name = QStringLiteral("Konfiguracija.dat")) const
    {
        testfiles::writeFile(filePath(name), bytes);
    }
    QByteArray read(const QString& name = QStringLiteral("Konfiguracija.dat")) const
    {
        return testfiles::readFile(filePath(name));
    }
};

// Gives each setting a value other than its default, so a key that save or load leaves out shows
// up as a difference. A setting added to the record belongs here too, or the round trip would not
// notice its loss.
SetKonfiguracija everyKeyChanged()
{
    SetKonfiguracija s;
    s.Duzina = 32;
    s.Port = 3;
    s.Model = 4;
    // Twenty digits, the full width that SaveCutsTextsToTheirWidth expects to be kept.
    s.IBFM = QStringLiteral("12345678901234567890");
    s.Fioka = 2;
    s.putanjaBaza = QStringLiteral("/srv/kasomir/baza/");
    s.TipBaze = 2;
    s.BarKodPort = 5;
    s.pdv = 1;
    s.konekcija = 1;
    s.IP = QStringLiteral("192.168.1.20");
    s.EFTPos = 8;
    s.PrviRed = 1;
    s.DrugiRed = 2;
    s.PrviRedTekst = QStringLiteral("Dobrodošli – Šabac");
    // Empty differs from the default, which is a single space, so load has to tell an empty text
    // from a missing key.
    s.DrugiRedTekst = QString();
    s.Zaokruzi = 1;
    s.Memo = 1;
    // The quotation marks have to be escaped in the JSON and come back unchanged. The map holds
    // only the ports given a path of their own.
    s.ComPutanje = {{1, QStringLiteral("/dev/ttyUSB0")}, {8, QStringLiteral("/tmp/pts \"7\"")}};
    s.ServisnaSifra = QStringLiteral("Ab#1234");
    s.TcpPort = 9100;
    return s;
}

} // namespace

TEST_F(KonfiguracijaFileTest, MissingFileGivesTheDefaults)
{
    const auto loaded = file.load();
    // A missing file is not an error: postoji is false and the error text is empty, which sets it
    // apart from a damaged file.
    EXPECT_FALSE(loaded.postoji);
    EXPECT_TRUE(loaded.error.isEmpty());
    const SetKonfiguracija& s = loaded.record;
    // Spelled out one by one because the other tests compare with SetKonfiguracija{}, which would
    // hide a changed default.
    EXPECT_EQ(s.Duzina, 36);
    EXPECT_EQ(s.Port, 1);
    EXPECT_EQ(s.Model, 1);
    EXPECT_EQ(s.IBFM, QStringLiteral("000000"));
    EXPECT_EQ(s.Fioka, 1);
    EXPECT_EQ(s.putanjaBaza, QStringLiteral("c:\\Program Files\\Kasomir\\"));
    EXPECT_EQ(s.TipBaze, 1);
    EXPECT_EQ(s.BarKodPort, 0);
    EXPECT_EQ(s.pdv, 2);
    EXPECT_EQ(s.konekcija, 0);
    EXPECT_EQ(s.IP, QStringLiteral("0.0.0.0"));
    EXPECT_EQ(s.EFTPos, 0);
    EXPECT_EQ(s.PrviRed, 0);
    EXPECT_EQ(s.DrugiRed, 0);
    EXPECT_EQ(s.PrviRedTekst, QStringLiteral(" "));
    EXPECT_EQ(s.DrugiRedTekst, QStringLiteral(" "));
    EXPECT_EQ(s.Zaokruzi, 0);
    EXPECT_EQ(s.Memo, 0);
    EXPECT_TRUE(s.ComPutanje.isEmpty());
    EXPECT_TRUE(s.ServisnaSifra.isEmpty());
    EXPECT_FALSE(QFile::exists(filePath())) << "loading never creates the file";
}

TEST_F(KonfiguracijaFileTest, EveryKeySurvivesSaveAndLoad)
{
    const SetKonfiguracija saved = everyKeyChanged();
    ASSERT_EQ(file.save(saved), QString());

    const auto loaded = file.load();
    EXPECT_TRUE(loaded.postoji);
    EXPECT_EQ(loaded.error, QString());
    EXPECT_EQ(loaded.record, saved);

    // The round trip alone would pass even if save and load shared a wrong key name, so two keys
    // are read with Qt's own parser. Port 8 is stored under "COM8" within ComPutanje.
    const QJsonObject json = QJsonDocument::fromJson(read()).object();
    EXPECT_EQ(json.value(QStringLiteral("Duzina")).toInt(), 32);
    EXPECT_EQ(json.value(QStringLiteral("ComPutanje")).toObject().value(QStringLiteral("COM8")).toString(),
              QStringLiteral("/tmp/pts \"7\""));
}

TEST_F(KonfiguracijaFileTest, MissingKeysTakeTheirDefaults)
{
    // The unknown key is ignored, and the settings that are not listed keep their defaults.
    write(R"({"Model": 5, "IP": "10.0.0.1", "Nepoznat": true})");
    const auto loaded = file.load();
    ASSERT_EQ(loaded.error, QString());
    SetKonfiguracija expected;
    expected.Model = 5;
    expected.IP = QStringLiteral("10.0.0.1");
    EXPECT_EQ(loaded.record, expected);
}

TEST_F(KonfiguracijaFileTest, FileIsFoundWhateverTheCaseOfItsName)
{
    write(R"({"Port": 7})", QStringLiteral("KONFIGURACIJA.DAT"));
    EXPECT_EQ(file.load().record.Port, 7);

    SetKonfiguracija s;
    s.Port = 2;
    ASSERT_EQ(file.save(s), QString());
    // Saving has to write into the file that was found. A second file under the usual spelling
    // would leave two sets of settings side by side.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("KONFIGURACIJA.DAT")});
    EXPECT_EQ(file.load().record.Port, 2);
}

TEST_F(KonfiguracijaFileTest, DamagedFileIsReportedAndLeftUntouched)
{
    // Broken JSON, a wrong top-level type, wrong value types and values just past a limit.
    // 4294967296 is 2 to the 32nd and would become 0 if cut to 32 bits; the number text has 21
    // digits against a width of 20, the service code 8 characters against 7, and 0 and 65536 lie
    // on either side of the valid TCP ports. The last entry is not valid UTF-8.
    const QByteArray cases[] = {
        "",
        "{\"Port\": 2",
        "[1, 2]",
        R"({"Port": "2"})",
        R"({"Duzina": 36.5})",
        R"({"Duzina": 4294967296})",
        R"({"IBFM": 123})",
        R"({"IBFM": "123456789012345678901"})",
        R"({"ServisnaSifra": "12345678"})",
        R"({"ComPutanje": "/dev/ttyUSB0"})",
        R"({"ComPutanje": {"COM9": "/dev/ttyUSB0"}})",
        R"({"ComPutanje": {"COM1": ""}})",
        R"({"TcpPort": 0})",
        R"({"TcpPort": 65536})",
        "\xff\xfe{}",
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        write(bytes);
        const auto loaded = file.load();
        EXPECT_TRUE(loaded.postoji);
        EXPECT_TRUE(loaded.error.contains(QStringLiteral("Konfiguracija.dat"))) << loaded.error.toStdString();
        // Settings that could be read before the bad one are not kept: the record is either the
        // whole file or all defaults.
        EXPECT_EQ(loaded.record, SetKonfiguracija{});
        EXPECT_EQ(read(), bytes);
    }
}

TEST_F(KonfiguracijaFileTest, ValueOutsideItsRangeIsRefusedNamingTheSetting)
{
    const struct {
        const char* json;
        const char* names;
    } cases[] = {
        {R"({"Model": 99})", "kljuc Model mora biti 1, 2, 4, 5"},
        {R"({"Model": 3})", "kljuc Model"},
        {R"({"TipBaze": 9})", "kljuc TipBaze mora biti 1, 2"},
        {R"({"Port": 0})", "kljuc Port mora biti izmedju 1 i 8"},
        {R"({"Port": 9})", "kljuc Port"},
        {R"({"BarKodPort": -1})", "kljuc BarKodPort"},
        {R"({"EFTPos": 9})", "kljuc EFTPos"},
        {R"({"Duzina": 2147483647})", "kljuc Duzina mora biti izmedju 1 i 36"},
        {R"({"Duzina": -5})", "kljuc Duzina"},
        {R"({"Duzina": 0})", "kljuc Duzina"},
        {R"({"konekcija": 2})", "kljuc konekcija"},
        {R"({"DrugiRed": 3})", "kljuc DrugiRed"},
        {R"({"TcpPort": 0})", "kljuc TcpPort"},
        {R"({"IBFM": "12a456"})", "kljuc IBFM mora imati samo cifre"},
        {R"({"putanjaBaza": "/kasa\u0000/x"})", "kljuc putanjaBaza sadrzi kontrolni znak"},
        {R"({"ComPutanje": {"COM1": "/dev/tty\nS0"}})", "putanja porta COM1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        write(c.json);
        const auto loaded = file.load();
        EXPECT_TRUE(loaded.error.contains(QLatin1String(c.names))) << loaded.error.toStdString();
        EXPECT_EQ(loaded.record, SetKonfiguracija{});
        EXPECT_EQ(read(), QByteArray(c.json));
    }
    // Values at the edge of what is allowed must pass: the last model and database type, the
    // shortest name length and the highest port.
    write(R"({"Model": 5, "TipBaze": 2, "Duzina": 1, "Port": 8, "DrugiRed": 2})");
    EXPECT_EQ(file.load().error, QString());
}

TEST_F(KonfiguracijaFileTest, AFileLargerThanAnySettingsIsRefusedBeforeItIsRead)
{
    // The size is 100 GiB, but a sparse file takes hardly any disk space. The LL is needed, since
    // 100 << 30 does not fit an int. Reading it whole would exhaust memory, so the size has to be
    // checked first.
    testfiles::writeSparseFile(file.path(), "{", 100LL << 30);
    const auto loaded = file.load();
    EXPECT_TRUE(loaded.error.contains(QStringLiteral("bajtova"))) << loaded.error.toStdString();
    EXPECT_EQ(loaded.record, SetKonfiguracija{});
    EXPECT_EQ(QFileInfo(file.path()).size(), 100LL << 30);
}

TEST_F(KonfiguracijaFileTest, UnreadableFileIsReported)
{
    // A folder under the file's name exists but cannot be read as a file. Unlike removed
    // permissions, this also works when the tests run as root.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Konfiguracija.dat")));
    const auto loaded = file.load();
    EXPECT_FALSE(loaded.error.isEmpty());
    EXPECT_EQ(loaded.record, SetKonfiguracija{});
}

TEST_F(KonfiguracijaFileTest, SaveCutsTextsToTheirWidth)
{
    SetKonfiguracija s;
    // 25 digits are cut to 20 and the 9-character code to 7. Without the cut, save would write a
    // file that load refuses as too wide.
    s.IBFM = QString(25, QLatin1Char('1'));
    s.ServisnaSifra = QStringLiteral("123456789");
    ASSERT_EQ(file.save(s), QString());
    const auto loaded = file.load();
    ASSERT_EQ(loaded.error, QString());
    EXPECT_EQ(loaded.record.IBFM, QString(20, QLatin1Char('1')));
    EXPECT_EQ(loaded.record.ServisnaSifra, QStringLiteral("1234567"));
}

TEST(KonfiguracijaFileSave, FailureIsReported)
{
    // No folder exists at this path, so the file cannot be created and save must return a text.
    KonfiguracijaFile file(QStringLiteral("/nonexistent/kasomir/folder"));
    EXPECT_FALSE(file.save(SetKonfiguracija{}).isEmpty());
}

TEST(SetKonfiguracijaTest, ComNumbersResolveToDevicePaths)
{
    SetKonfiguracija s;
    // Without an entry of its own, COM n is /dev/ttyS(n-1): COM1 gives /dev/ttyS0 and COM8 gives
    // /dev/ttyS7. Numbers outside 1 to 8 give an empty path.
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(s.putanjaPorta(n), QStringLiteral("/dev/ttyS%1").arg(n - 1));
    EXPECT_EQ(s.putanjaPorta(0), QString());
    EXPECT_EQ(s.putanjaPorta(9), QString());

    // An entry replaces the path of its own port only, so 4 keeps /dev/ttyS3. The entry for 9 has
    // no effect, because the number is out of range.
    s.ComPutanje = {{3, QStringLiteral("/dev/ttyUSB1")}, {9, QStringLiteral("/dev/ttyUSB9")}};
    EXPECT_EQ(s.putanjaPorta(3), QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(s.putanjaPorta(4), QStringLiteral("/dev/ttyS3"));
    EXPECT_EQ(s.putanjaPorta(9), QString());
}

TEST(SetKonfiguracijaTest, MasterCodeMatchesOnlyWhenSetAndTypedExactly)
{
    SetKonfiguracija s;
    // With no code set, the stored text is empty, and typing nothing must not count as a match.
    EXPECT_FALSE(s.jeServisnaSifra(QString()));
    EXPECT_FALSE(s.jeServisnaSifra(QStringLiteral("0000000")));

    s.ServisnaSifra = QStringLiteral("Kx91qZ7");
    EXPECT_TRUE(s.jeServisnaSifra(QStringLiteral("Kx91qZ7")));
    // Differs in case only; the next two lack the last character or add a space, so neither a
    // prefix nor trimmed text is accepted.
    EXPECT_FALSE(s.jeServisnaSifra(QStringLiteral("kx91qz7")));
    EXPECT_FALSE(s.jeServisnaSifra(QStringLiteral("Kx91qZ")));
    EXPECT_FALSE(s.jeServisnaSifra(QStringLiteral("Kx91qZ7 ")));
}
