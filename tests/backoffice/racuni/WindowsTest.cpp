/*
 * Drives the real bill and instalment windows with key presses and checks what their grids show
 * and what reaches the tables. The form objects hold the behaviour and the windows are built over
 * them, so a test stores a bill, opens the list, calls onShow() on the form and only then creates
 * the window. Modal windows and warnings open inside the call that causes them and must be
 * expected beforehand. Closing a window posts the pending row, and a refused row keeps the
 * instalments window open.
 */
#include "backoffice/IzborPartnera.h"
#include "backoffice/racuni/qt/RacuniWindow.h"
#include "backoffice/racuni/qt/RateWindow.h"
#include "tests/backoffice/racuni/BillFixture.h"
#include "tests/support/GridColumns.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace kasomir::test {

namespace {

class FixedPicker : public IzborPartnera {
public:
    // Partner 1 is "Prodavnica Jug doo", the buyer expected after F5.
    QString izaberiPartnera() override { return QStringLiteral("1"); }
};

template <class W>
W* child(QWidget& window, const char* name)
{
    // The search matches both the object name and the widget type. A miss is reported here with
    // the name, before the caller uses the null pointer.
    auto* w = window.findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

QStringList visibleTitles(QTableView* view)
{
    QStringList titles;
    // Goes by model column and skips hidden ones, so the result proves the order of the titles as
    // well as their visibility.
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (!view->isColumnHidden(c))
            titles << view->model()->headerData(c, Qt::Horizontal).toString();
    return titles;
}

} // namespace

class RacuniWindowTest : public BillTest {
protected:
    FixedPicker picker;
    TfrmRate rate{dm};
    // The form is given the picker and the instalments form, so it is declared after them and
    // destroyed first.
    TfrmRacuni frm{dm, dialogs, picker, rate};
};

TEST_P(RacuniWindowTest, ShowsTheGridsAndForwardsF5AndF8)
{
    store({.broj = 4, .brojDok = QStringLiteral("F-4"), .lines = {{"2", 0, 120, 1}}, .payments = {{0, 120}}});
    openBills();
    frm.onShow();
    RacuniWindow w(frm);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Racuni");
    EXPECT_EQ(w.size(), QSize(666, 478));
    auto* racuni = child<QTableView>(w, "DBGrid2");
    auto* stavke = child<QTableView>(w, "DBGrid1");
    EXPECT_EQ(visibleTitles(racuni), (QStringList{"BROJ RACUNA", "DATUM", "PARTNER", "NAZIV KUPCA", "FIS.ISECAK", "ROK",
                                                  "OSLOBODJENJE", "CLAN"}));
    EXPECT_EQ(visibleTitles(stavke), (QStringList{"SIFRA", "NAZIV", "CENA", "STOPA", "KOLICINA", "IZNOS"}));
    expectNoColumnCut(*racuni, frm.DBGrid2);
    expectNoColumnCut(*stavke, frm.DBGrid1);
    EXPECT_EQ(racuni->model()->index(0, 0).data().toString(), "F-4");
    // Column 1 is the date, and column 3 in the grid of lines is the tax group; neither may be
    // edited.
    EXPECT_FALSE(racuni->model()->flags(racuni->model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(stavke->model()->flags(stavke->model()->index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_EQ(child<QPushButton>(w, "btnSifPartner")->text(), "PARTNERI (F5)");
    EXPECT_EQ(child<QPushButton>(w, "BitBtn2")->text(), "DOSPECE(F8)");
    EXPECT_TRUE(child<QPushButton>(w, "BitBtn1")->text().isEmpty());

    racuni->setFocus();
    // Bills are not made here.
    QTest::keyClick(racuni, Qt::Key_Insert);
    // There is a single bill, so Down is pressed on the last row, where it must not start a new
    // one either.
    QTest::keyClick(racuni, Qt::Key_Down);
    EXPECT_EQ(dm.racuni.state(), DataSetState::Browse);
    QTest::keyClick(racuni, Qt::Key_F5);
    EXPECT_EQ(dm.racuni.field("NAZIVKUPCA").asString(), "Prodavnica Jug doo");
    // The instalments window opens inside the F8 key press, so its answer, closing at once, has to
    // be ready before.
    service.expect(QStringLiteral("TfrmRate"), [](ModalModel& m) { m.close(); });
    QTest::keyClick(racuni, Qt::Key_F8);
    service.verify();

    // The exemption column offers its two values; closing posts the bill.
    auto* delegate = racuni->itemDelegateForColumn(6);
    // Column 6 is OSLOBODJENJE, counted from 0 in the title list above.
    ASSERT_TRUE(delegate);
    // The editor is made directly, without starting an edit in the grid. It has the grid as parent
    // but is owned here, and being declared after the window it is deleted first, so it is not
    // deleted twice.
    std::unique_ptr<QWidget> editor(delegate->createEditor(racuni, {}, racuni->model()->index(0, 6)));
    auto* box = qobject_cast<QComboBox*>(editor.get());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), "NE");
    w.done(QDialog::Accepted);
    // The partner picked with F5 was still in an unposted edit; done() is what stores it.
    EXPECT_EQ(one("SELECT COUNT(*) AS Rezultat FROM RACUNI WHERE SIFPARTNER='1'"), 1);
}

TEST_P(RacuniWindowTest, InstalmentsWindowStaysOpenWhileItsRowIsRefused)
{
    store({.broj = 4, .payments = {{0, 120}}});
    openBills();
    rateWindow = true;
    rate.onShow();
    RateWindow w(rate);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Dospece");
    auto* grid = child<QTableView>(w, "DBGridRate");
    // Saving a pixmap does not create missing folders.
    QDir().mkpath(QStringLiteral(KASOMIR_SCREENSHOT_DIR));
    EXPECT_TRUE(w.grab().save(QStringLiteral(KASOMIR_SCREENSHOT_DIR "/dospece.png")));
    EXPECT_EQ(visibleTitles(grid), (QStringList{"RBR", "IZNOS", "DATUM", "NACIN", "TIP", "CEK/KARTICA", "BROJ TRANSAKCIJE"}));
    expectNoColumnCut(*grid, rate.DBGridRate);

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_EQ(dm.rate.state(), DataSetState::Insert);
    // Number 1 is already taken by the payment that store() wrote, so posting this row on closing
    // is refused.
    dm.rate.field("RBR").setValue(1);
    dm.rate.field("IZNOS").setValue(5);
    dm.rate.field("DATUM").setValue(QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
    dm.rate.field("NACIN").setValue(0);
    expectWarning();
    w.done(QDialog::Accepted);
    EXPECT_TRUE(w.isVisible());
    // Escape drops the refused row. With nothing left to post, the second done() closes the
    // window.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(dm.rate.state(), DataSetState::Browse);
    w.done(QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Mdb, RacuniWindowTest, testing::Values(DatabaseKind::Mdb), kindName);

} // namespace kasomir::test
