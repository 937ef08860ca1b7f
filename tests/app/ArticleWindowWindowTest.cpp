// The article transfer window on the offscreen platform: it shows its model and forwards
// clicks and the grid's keys to it.

#include "backoffice/artikli/qt/ArtikliWindow.h"
#include "tests/app/ProgramFixture.h"

#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace kasomir::test {
namespace {

class ArticleWindowWindowTest : public ProgramTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        writeSettings(settingsFor(GetParam()));
        start(GetParam());
        activate(500);
        ASSERT_TRUE(kasaEnabled());
        ASSERT_EQ(program->setArtikli.replaceAll({
                      {QStringLiteral("0000000000001"), 1, QStringLiteral("8600000000011"), QStringLiteral("HLEB"), 45.5, 2},
                      {QStringLiteral("0000000000002"), 2, QString(), QStringLiteral("MLEKO 1L"), 99.99, 1},
                      {QStringLiteral("0000000000007"), 7, QString(), QStringLiteral("SOK OD NARANDZE"), 120, 0},
                  }),
                  QString());
        program->artikli.FrmArt.FormActivate();
    }

    QPushButton* button(QWidget& w, const char* name) { return w.findChild<QPushButton*>(QLatin1String(name)); }
};

TEST_P(ArticleWindowWindowTest, ShowsTheMirrorAndRunsAJobFromItsButton)
{
    TfrmArt& model = program->artikli.FrmArt;
    ArtikliWindow window(model);
    window.show();
    QCoreApplication::processEvents();

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Artikli"));
    QStringList captions;
    for (const char* name : {"BtnPromeni", "BtnPonisti", "BtnWrite", "BtnKasaRead", "BtnKasaWrite", "BtnKWriteAll",
                             "BtnKEmpty", "BtnFileWrite", "BtnFileRead", "BtnSync"}) {
        QPushButton* b = button(window, name);
        ASSERT_NE(b, nullptr) << name;
        captions << b->text();
    }
    EXPECT_EQ(captions, (QStringList{"OK", "Otkaz", "Upis", "Citanje iz kase", "Upis iz tabele", "Upis svih artikala",
                                     "Isprazni kasu", "Upis u fajl", "Citanje iz fajla", "Sinhronizacija"}));
    EXPECT_EQ(button(window, "BtnSync")->isVisible(), GetParam() == 4);

    auto* grid = window.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->index(0, MirrorGrid::BARKOD).data().toString(), QStringLiteral("8600000000011"));
    EXPECT_EQ(grid->model()->index(1, MirrorGrid::CENA).data().toString(), QStringLiteral("99,99"));
    // Prices with two decimals, the thousands grouped; edited without the grouping.
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(0, MirrorGrid::CENA), QStringLiteral("1200,5")));
    EXPECT_EQ(grid->model()->index(0, MirrorGrid::CENA).data().toString(), QStringLiteral("1.200,50"));
    EXPECT_EQ(grid->model()->index(0, MirrorGrid::CENA).data(Qt::EditRole).toString(), QStringLiteral("1200,5"));
    EXPECT_EQ(grid->model()->index(2, MirrorGrid::CENA).data().toString(), QStringLiteral("120,00"));
    EXPECT_EQ(grid->model()->headerData(MirrorGrid::POREZ, Qt::Horizontal).toString(), QStringLiteral("POREZ"));

    // Typed cells: an article code is padded with zeros; a tax group above 8 is refused with
    // the mirror's message and changes nothing.
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(2, MirrorGrid::KSIFRA), QStringLiteral("123")));
    EXPECT_EQ(program->setArtikli.at(2).KSIFRA, QStringLiteral("0000000000123"));
    service.expectMessage();
    EXPECT_FALSE(grid->model()->setData(grid->model()->index(2, MirrorGrid::POREZ), QStringLiteral("9")));
    EXPECT_EQ(program->setArtikli.at(2).PORESKA_GRUPA, 0);

    // The navigator moves the current row, which the grid shows selected.
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("NavLast")), Qt::LeftButton);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("NavFirst")), Qt::LeftButton);
    EXPECT_EQ(program->setArtikli.position(), 0);
    EXPECT_EQ(grid->selectionModel()->selectedRows().value(0).row(), 0);

    // Insert adds a row under the next free number; Ctrl+Delete deletes the current row once
    // the user agrees.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_EQ(program->setArtikli.count(), 4);
    EXPECT_EQ(program->setArtikli.at(3).SIFRA, 8);
    service.expectQuestion(true);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(program->setArtikli.count(), 3);

    // "Upis svih artikala": the buttons and the grid wait while the job runs.
    QTest::mouseClick(button(window, "BtnKWriteAll"), Qt::LeftButton);
    clock.advance(90);
    QCoreApplication::processEvents();
    EXPECT_FALSE(button(window, "BtnKasaRead")->isEnabled());
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    const QString folder = QStringLiteral(KASOMIR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/artikli-model%1.png").arg(GetParam())));
    for (int ms = 0; ms < 2'000'000 && !model.BtnKasaRead.enabled(); ms += 1000)
        clock.advance(1000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(button(window, "BtnKasaRead")->isEnabled());
    EXPECT_NE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(device->state().articles.size(), 3u);

    // The title bar's close is the window's close: the mirror is saved.
    window.close();
    EXPECT_EQ(program->link.articleWindowClosed, 1);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("artikli.dat"))));
    service.verify();
}

INSTANTIATE_TEST_SUITE_P(Models, ArticleWindowWindowTest, testing::Values(1, 4));

} // namespace
} // namespace kasomir::test
