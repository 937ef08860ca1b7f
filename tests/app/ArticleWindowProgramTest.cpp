// The article transfer window as the user reaches it: the log-in, the main menu's
// "KO&NFIGURISANJE KASE", the window's job buttons, and every model's reply handlers against its
// simulator. After each job the simulator's article table, the mirror and "artikli.dat" are
// compared row for row.

#include "core/Cp1251.h"
#include "data/mirror/ArticleMirrorFile.h"
#include "device/Barcodes.h"
#include "device/DeviceCharset.h"
#include "tests/app/ProgramFixture.h"
#include "backoffice/artikli/ArtbonFile.h"
#include "tests/support/TestFiles.h"


namespace kasomir::test {
namespace {

// An article as "SIFRA|NAZIV|CENA|PORESKA_GRUPA|BARKOD", the barcode without its leading zeros.
QString articleText(int sifra, const QString& naziv, double cena, int grupa, const QString& barkod)
{
    QString digits = barkod.trimmed();
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    return QStringLiteral("%1|%2|%3|%4|%5").arg(sifra).arg(naziv).arg(cena).arg(grupa).arg(digits);
}

QStringList rowsOf(const ArticleMirror& m)
{
    QStringList out;
    for (int i = 0; i < m.count(); ++i) {
        const MirrorRow& r = m.at(i);
        out << articleText(r.SIFRA, r.NAZIV, r.CENA, r.PORESKA_GRUPA, r.BARKOD);
    }
    return out;
}

struct Model {
    int code;         // the model code the program runs with once started
    int settingModel; // the settings' model
    bool textFirmware;
    const char* name;
};

// The program on a model's simulator, with the article window reached from the main menu.
class ArticleWindowFixture : public ProgramTest {
protected:
    int code() const { return model_.code; }

    void startModel(const Model& model)
    {
        model_ = model;
        writeSettings(settingsFor(model.settingModel));
        start(model.settingModel, SimOptions{QStringLiteral("123456"), true, 20}, false, model.textFirmware);
        activate(code() == 2 ? 12000 : 500);
        ASSERT_TRUE(kasaEnabled());
        ASSERT_EQ(program->link.ModelKase, code());
    }

    // The device's articles as the mirror would hold them.
    QStringList deviceRows() const
    {
        QStringList out;
        for (const auto& [number, a] : device->state().articles) {
            if (a.name.isEmpty())
                continue;
            const bool charset = code() == 1 || code() == 3 || code() == 5;
            const QString name = fromCp1251(charset ? dekodiraj(a.name) : a.name);
            out << articleText(number, name, double(a.price) / 100, a.taxGroup, BCDToBarkod(a.barcode));
        }
        return out;
    }

    QStringList savedRows() const
    {
        ArticleMirror loaded;
        if (ArticleMirrorFile(dir.path()).load(loaded).ishod != ArticleMirrorFile::Ishod::Ucitano)
            return {QStringLiteral("no file")};
        return rowsOf(loaded);
    }

    TfrmArt& window() { return program->artikli.FrmArt; }
    bool idle() { return window().BtnKasaRead.enabled(); }

    // Presses a job button and runs the clock until the job has given the buttons back.
    void run(Button& job)
    {
        job.click();
        for (int ms = 0; ms < 4'000'000 && !idle(); ms += 1000)
            clock.advance(1000);
        ASSERT_TRUE(idle()) << "the job did not end";
        clock.advance(200);
    }

    // The log-in as the administrator, "KO&NFIGURISANJE KASE", the work in the window, "OK".
    void inWindow(const std::function<void()>& work)
    {
        logIn(QStringLiteral("1"), [this, work] {
            clock.advance(1000); // the Mirast device's log-on at the menu
            service.expect(QStringLiteral("TfrmArt"), [this, work](ModalModel&) {
                work();
                window().BtnPromeni.click();
            });
            program->Glavna.BtnPos.click();
        });
        service.verify();
    }

    void putMirror(const std::vector<MirrorRow>& rows)
    {
        ASSERT_EQ(program->setArtikli.replaceAll(rows), QString());
    }

    Model model_{};
};

class ArticleWindowProgramTest : public ArticleWindowFixture, public ::testing::WithParamInterface<Model> {
protected:
    void SetUp() override { startModel(GetParam()); }
};

const std::vector<MirrorRow> kArticles{
    {QStringLiteral("0000000000011"), 1, QStringLiteral("8600000000011"), QStringLiteral("HLEB"), 45.5, 2},
    {QStringLiteral("0000000000002"), 2, QString(), QStringLiteral("MLEKO 1L"), 99.99, 1},
    {QStringLiteral("0000000000007"), 7, QString(), QStringLiteral("SOK"), 120, 0},
};

TEST_P(ArticleWindowProgramTest, EveryJobKeepsDeviceMirrorAndFileInStep)
{
    // An old article above the mirror's last row, which writing all articles empties.
    SimArticle old;
    old.name = QByteArrayLiteral("STARO");
    old.price = 100;
    device->state().articles[12] = old;
    putMirror(kArticles);
    const QStringList written{QStringLiteral("1|HLEB|45.5|2|8600000000011"), QStringLiteral("2|MLEKO 1L|99.99|1|"),
                              QStringLiteral("7|SOK|120|0|")};

    inWindow([&] {
        EXPECT_EQ(window().BtnSync.visible(), code() == 4);

        run(window().BtnKWriteAll);
        EXPECT_EQ(deviceRows(), written);
        EXPECT_EQ(rowsOf(program->setArtikli), written);

        run(window().BtnKasaRead);
        EXPECT_EQ(rowsOf(program->setArtikli), written);
        // The device keeps no article code: the barcode stands for it.
        EXPECT_EQ(program->setArtikli.at(0).KSIFRA, program->setArtikli.at(0).BARKOD);

        // A new price typed in the grid, then the table written.
        ASSERT_TRUE(window().DBGrid1.editCell(1, MirrorGrid::CENA, QStringLiteral("101,5")));
        run(window().BtnKasaWrite);
        EXPECT_EQ(deviceRows().value(1), QStringLiteral("2|MLEKO 1L|101.5|1|"));
        EXPECT_EQ(deviceRows(), rowsOf(program->setArtikli));

        run(window().BtnKEmpty);
    });

    // Emptied, the device holds at most its test article, and the mirror the one row that lets
    // new articles be numbered from 1 on.
    const struct {
        QStringList device;
        QStringList mirror;
    } emptied[] = {
        {{}, {}},
        {{QStringLiteral("1|ТЕСТ АРТИКАЛ1|0|0|")}, {QStringLiteral("0|ТЕСТ АРТИКАЛ 1|0|0|")}},
        {{QStringLiteral("1|ТЕСТ АРТИКАЛ 1|0|0|")}, {QStringLiteral("1|ТЕСТ АРТИКАЛ 1|1|0|")}},
        {{}, {QStringLiteral("1|HLEB|0|0|")}},
        {{}, {}},
    };
    EXPECT_EQ(deviceRows(), emptied[code() - 1].device);
    EXPECT_EQ(rowsOf(program->setArtikli), emptied[code() - 1].mirror);
    EXPECT_EQ(savedRows(), rowsOf(program->setArtikli));
    EXPECT_EQ(program->link.articleWindowClosed, 1);
}

// The device falls silent half-way through a job, which the time-out gives up: the mirror
// holds what the device acknowledged until then. The cash registers and the Mirast device
// are emptied, the fiscal printer (which empties its table in one command) is read.
TEST_P(ArticleWindowProgramTest, JobGivenUpHalfWayLeavesTheMirrorAsTheDeviceAcknowledged)
{
    std::vector<MirrorRow> rows = kArticles;
    rows.push_back({QStringLiteral("0000000000030"), 30, QString(), QStringLiteral("KRAJ"), 10, 0});
    putMirror(rows);
    const bool reading = code() == 4;

    inWindow([&] {
        run(window().BtnKWriteAll);
        ASSERT_EQ(deviceRows(), rowsOf(program->setArtikli));
        service.expect(QStringLiteral("TDialog"), [](ModalModel& m) {
            EXPECT_EQ(static_cast<TDialog&>(m).tekst.text(), QStringLiteral("Doslo je do problema u komunikaciji!"));
            m.close();
        });
        (reading ? window().BtnKasaRead : window().BtnKEmpty).click();
        // Silent from the request after the one in flight at number 3 on (the fiscal printer:
        // after its third article, number 7).
        for (int ms = 0; ms < 100000 && program->link.stepIndex < 3; ++ms)
            clock.advance(1);
        device->faults().silentRequests = 1000;
        for (int ms = 0; ms < 60000 && !idle(); ms += 100)
            clock.advance(100);
        ASSERT_TRUE(idle());
        device->faults().silentRequests = 0;
    });

    const auto numbered = [](const QStringList& list, int from, int to) {
        QStringList out;
        for (const QString& row : list)
            if (const int n = row.section(u'|', 0, 0).toInt(); n >= from && n <= to)
                out << row;
        return out;
    };
    const auto text = [](const QStringList& rows) { return rows.join(QStringLiteral(" ; ")).toStdString(); };
    if (reading) {
        EXPECT_EQ(text(rowsOf(program->setArtikli)), text(numbered(deviceRows(), 0, 7)));
        EXPECT_EQ(program->setArtikli.count(), 3);
    } else {
        // Numbers 0 and 1 hold the test article while the device is being emptied.
        EXPECT_EQ(text(numbered(rowsOf(program->setArtikli), 2, 60000)), text(numbered(deviceRows(), 2, 60000)));
        EXPECT_EQ(text(numbered(deviceRows(), 2, 60000)), "7|SOK|120|0| ; 30|KRAJ|10|0|");
    }
    EXPECT_EQ(savedRows(), rowsOf(program->setArtikli));
}

INSTANTIATE_TEST_SUITE_P(EveryModel, ArticleWindowProgramTest,
                         testing::Values(Model{1, 1, false, "Lumar"}, Model{2, 2, true, "MirastText"},
                                         Model{3, 2, false, "MirastBinary"}, Model{4, 4, false, "Printer"},
                                         Model{5, 5, false, "Zenro"}),
                         [](const testing::TestParamInfo<Model>& info) { return std::string(info.param.name); });


class ArticleWindowTest : public ArticleWindowFixture {};

// Without programming mode every job of the text-protocol Mirast device starts by asking for
// it, and sends nothing else until the device answers.
TEST_F(ArticleWindowTest, MirastJobsFirstEnterProgrammingMode)
{
    startModel({2, 2, true, "MirastText"});
    putMirror(kArticles);
    inWindow([&] {
        for (Button* job : {&window().BtnKasaRead, &window().BtnKasaWrite, &window().BtnKWriteAll, &window().BtnKEmpty}) {
            SCOPED_TRACE(job->caption().toStdString());
            ASSERT_EQ(program->link.programmingMode, 0);
            const auto before = ports->writes().size();
            job->click();
            EXPECT_EQ(ports->writes().mid(before), QList<QByteArray>{QByteArray::fromHex("5f000202110d")});
            EXPECT_FALSE(window().BtnKasaRead.enabled());
            EXPECT_FALSE(window().DBGrid1.editable());
            for (int ms = 0; ms < 400000 && !idle(); ms += 1000)
                clock.advance(1000);
            ASSERT_TRUE(idle());
            if (job == &window().BtnKasaRead)
                putMirror(kArticles);
        }
    });
}

TEST_F(ArticleWindowTest, WriteJobWhoseFirstRowTheDeviceCannotHoldSendsNothing)
{
    startModel({1, 1, false, "Lumar"});
    putMirror({{QStringLiteral("9"), 4000, QString(), QStringLiteral("PREKO"), 1, 0}});
    inWindow([&] {
        for (Button* job : {&window().BtnKasaWrite, &window().BtnKWriteAll}) {
            const auto before = ports->writes().size();
            job->click();
            EXPECT_EQ(ports->writes().size(), before);
            EXPECT_TRUE(idle());
            EXPECT_EQ(program->link.writeTableJob + program->link.writeAllJob, 0);
        }
    });
}

TEST_F(ArticleWindowTest, EmptyingWritesARandomTestNameOfTheNameLength)
{
    startModel({1, 1, false, "Lumar"});
    inWindow([&] {
        const auto before = ports->writes().size();
        window().BtnKEmpty.click();
        const QByteArray first = ports->writes().value(before);
        ASSERT_GT(first.size(), 9 + 38);
        EXPECT_EQ(quint8(first.at(7)), 0x74);
        EXPECT_EQ(first.mid(9, 2), QByteArray(2, '\0'));
        const QString name = program->link.testArticleName;
        EXPECT_EQ(name.size(), 36);
        for (const QChar c : name)
            EXPECT_TRUE(c >= u'A' && c <= u'Y') << name.toStdString();
        EXPECT_EQ(first.mid(11, 36), name.toLatin1());
        run(window().BtnKasaRead); // the job goes on to its end first
    });
}

// "Upis u fajl" writes the mirror to the file the user names; "Citanje iz fajla" reads a file
// back in place of the mirror, and a damaged file changes nothing. "Otkaz" brings the saved
// mirror back.
TEST_F(ArticleWindowTest, ArticleFilesAndCancel)
{
    startModel({4, 4, false, "Printer"});
    putMirror(kArticles);
    const QString file = path(QStringLiteral("ARTBON_123456.TXT"));
    testfiles::writeFile(path(QStringLiteral("damaged.txt")), "00001 too short\r\n");
    inWindow([&] {
        service.expectFile(file);
        service.expect(QStringLiteral("TDialog"), [](ModalModel& m) {
            auto& box = static_cast<TDialog&>(m);
            EXPECT_EQ(box.Naslov.caption(), QStringLiteral("Порука"));
            EXPECT_EQ(box.tekst.text(), QStringLiteral("Завршен упис података.."));
            m.close();
        });
        window().BtnFileWrite.click();
        EXPECT_EQ(testfiles::readFile(file), ArtbonFile::text(program->setArtikli, 4, 36));

        program->setArtikli.clear();
        service.expectFile(path(QStringLiteral("damaged.txt")));
        service.expectMessage();
        window().BtnFileRead.click();
        EXPECT_TRUE(program->setArtikli.isEmpty());

        service.expectFile(file);
        window().BtnFileRead.click();
        EXPECT_EQ(rowsOf(program->setArtikli), (QStringList{QStringLiteral("1|HLEB|45.5|2|8600000000011"),
                                                           QStringLiteral("2|MLEKO 1L|99.99|1|"), QStringLiteral("7|SOK|120|0|")}));
        EXPECT_EQ(program->setArtikli.at(0).KSIFRA, QStringLiteral("0000000000011"));

        // A file another program wrote in Windows-1251 keeps its names.
        const QString ansi = path(QStringLiteral("ansi.txt"));
        const MirrorRow serbian{QString(), 3, QString(), QStringLiteral("ЂУРЂЕВАК ЏЕМ ЉУТИ"), 10, 0};
        testfiles::writeFile(ansi, toCp1251(ArtbonFile::line(serbian, 4, 36) + QStringLiteral("\r\n")));
        service.expectFile(ansi);
        window().BtnFileRead.click();
        EXPECT_EQ(rowsOf(program->setArtikli), QStringList{QStringLiteral("3|ЂУРЂЕВАК ЏЕМ ЉУТИ|10|0|")});

        service.expectFile(file);
        window().BtnFileRead.click();
        window().BtnWrite.click();

        // "Otkaz" brings the saved mirror back and closes the window.
        program->setArtikli.clear();
        window().BtnPonisti.click();
        EXPECT_EQ(program->setArtikli.count(), 3);
    });
    EXPECT_EQ(savedRows().size(), 3);
}


// "Sinhronizacija" asks the fiscal printer for its date and time and sets the computer's clock
// from the answer.
TEST_F(ArticleWindowTest, PrinterSynchronisationSetsTheClock)
{
    startModel({4, 4, false, "Printer"});
    QDateTime set;
    program->link.clockSetter = [&](const QDateTime& when) { set = when; };
    inWindow([&] {
        ASSERT_TRUE(window().BtnSync.visible());
        run(window().BtnSync);
    });
    EXPECT_EQ(set.date(), clock.currentDateTime().date());
    EXPECT_LE(qAbs(set.secsTo(clock.currentDateTime())), 5);
}


// "KO&NFIGURISANJE KASE" connects the fiscal printer's TCP link again when it was lost; when
// that fails the window does not open.
TEST_F(ArticleWindowTest, MenuConnectsTheLostTcpLinkFirst)
{
    writeSettings(settingsFor(4, true));
    start(4, {}, true);
    activate();
    ASSERT_TRUE(kasaEnabled());
    ports->disconnectTcp();
    ports->printerOff = true;
    service.expect(QStringLiteral("TDialog"), [](ModalModel& m) {
        auto& box = static_cast<TDialog&>(m);
        EXPECT_EQ(box.Naslov.caption(), QStringLiteral("GRESKA"));
        EXPECT_EQ(box.tekst.text(), QStringLiteral("Problem u uspostavljanju konekcije! Proverite kablove"));
        m.close();
    });
    program->Glavna.BtnPos.click();
    service.verify();

    ports->printerOff = false;
    const int connects = ports->connects;
    service.expect(QStringLiteral("TfrmArt"), [](ModalModel& m) { m.close(); });
    program->link.saleInProgress = 1;
    program->Glavna.BtnPos.click();
    service.verify();
    EXPECT_EQ(ports->connects, connects + 1);
    EXPECT_TRUE(ports->tcpConnected());
    EXPECT_EQ(program->link.saleInProgress, 0);
}

} // namespace
} // namespace kasomir::test
