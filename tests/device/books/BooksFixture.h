/*
 * Holds the fixture shared by the bookkeeping tests, together with screens reduced to plain
 * control states. The real bookkeeping, data module and device link run against these fakes, so a
 * test calls the books or fires a link timer and then reads the result in two places: the fake
 * controls and the database folder. The stored() helpers look at the folder rather than at `dm`,
 * which shows what was really written. Tests derive from BooksTest, add rows through seed() and
 * run once for each database kind they are instantiated with.
 */
#pragma once

#include "core/VirtualScheduler.h"
#include "data/TfrmArtMain.h"
#include "device/books/AmountText.h"
#include "device/books/BillBooks.h"
#include "device/link/MemoryTransport.h"
#include "device/link/TForm1.h"
#include "tests/support/ScriptedDialogService.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kasomir::test {

// The base is virtual, so where a screen interface inherits it virtually as well, a fake holds a
// single PaymentPanel and these overrides serve both sides.
struct PanelControls : virtual PaymentPanel {
    TextField cek, kartica, gotovina, povracaj;
    Label ukupno;
    TextField& edtCek() override { return cek; }
    TextField& edtKartica() override { return kartica; }
    TextField& edtGotovina() override { return gotovina; }
    TextField& edtPovracaj() override { return povracaj; }
    Label& lblUkupno() override { return ukupno; }
    // The five boxes as one text, for comparing.
    QString amounts() const
    {
        // An empty box still leaves its separator, so the position shows which box differs.
        return QStringList{cek.text(), kartica.text(), gotovina.text(), povracaj.text(), ukupno.caption()}.join(u'|');
    }
};

// Control states of the sales windows, as the bookkeeping and the time-out see them.
struct FakeRetail : PanelControls, RetailBillScreen, RetailScreenLink {
    // 1000 rows by 7 columns; bill lines start at row 1 and fill columns 1 to 6, so tests drop
    // column 0 with mid(1).
    FakeRetail() { grid.setSize(1000, 7); }
    StringGrid grid;
    TextField kol, unos;
    bool shown = true;
    int focusRequests = 0;
    StringGrid& sgArtikli() override { return grid; }
    TextField& edtKol() override { return kol; }
    TextField& edtUnos() override { return unos; }
    bool isVisible() const override { return shown; }
    void enableEntry() override { unos.setEnabled(true); }
    void disableEntry() override { unos.setEnabled(false); }
    void focusEntry() override { unos.setFocus(); }
};

struct FakeRestaurant : PanelControls, RestaurantBillScreen, RestaurantScreenLink {
    Control grid;
    TextField unos;
    bool shown = true;
    Control& DBGridStolovi() override { return grid; }
    TextField& edtUnosRest() override { return unos; }
    bool isVisible() const override { return shown; }
    void enableTablesAndEntry() override
    {
        grid.setEnabled(true);
        unos.setEnabled(true);
    }
};

struct FakeByArticles : PanelControls, PartialByArticlesScreen {
    Control list;
    KeyValueList chosen;
    TextField unos;
    Control& ListArt() override { return list; }
    KeyValueList& ListArtStampa() override { return chosen; }
    TextField& edtUnosRest() override { return unos; }
};

struct FakeByRounds : PanelControls, PartialByRoundsScreen {
    Control list;
    int selected = 0;
    QStringList items;
    KeyValueList chosen;
    TextField unos;
    Control& ListTure() override { return list; }
    int ListTureItemIndex() const override { return selected; }
    void setListTureItems(const QStringList& i) override { items = i; }
    KeyValueList& ListTuraStampa() override { return chosen; }
    TextField& edtUnosRest() override { return unos; }
};

// SetUp gives one such object to the link for both partial windows, while the books get
// `byArticles` and `byRounds` instead.
struct NoPartial : PartialBillLink {
    void enableListsAndEntries() override {}
};

// The bookkeeping on a demo database of the test's kind, the device link on virtual time, the
// sales windows as control states; the clock stands at 10 March 2025, 10:15:30.
class BooksTest : public testing::TestWithParam<DatabaseKind> {
protected:
    void SetUp() override;
    void TearDown() override { service.verify(); }

    // Extra rows written before the data module opens the database.
    virtual void seed(Database&) {}

    // One value as a freshly started program would read it from the database folder.
    QVariant stored(const QString& sql, const QVariantMap& params = {}) const;
    // A null QVariant converts to 0, so an expected 0 does not prove that a row was there.
    int storedInt(const QString& sql, const QVariantMap& params = {}) const { return stored(sql, params).toInt(); }
    double storedDouble(const QString& sql, const QVariantMap& params = {}) const
    {
        return stored(sql, params).toDouble();
    }
    double lager(const QString& sifra) const
    {
        return storedDouble("SELECT lager FROM artikli WHERE sifra=:s", {{"s", sifra}});
    }

    static racun sale(const QString& sifra, double kolicina, double cena, const QString& naziv = "ARTIKAL");
    static racun voidOf(racun line);
    static racun payment(int nacin, double iznos, double gotovina = 0);

    // Keep this order: members are built downwards and destroyed upwards. `dm` and `link` take
    // `dialogs`, and `books` takes `dm`, `link` and `state`, so each stands below what it is
    // given. `dir` comes first, so its folder is removed only after `dm` is gone.
    QTemporaryDir dir;
    ScriptedDialogService service;
    int model = 1;
    // Reads `model` at each call, so a test may change it later; `link.ModelKase` is a separate
    // value.
    Dialogs dialogs{service, [this] { return model; }};
    TfrmArtMain dm{dialogs};
    VirtualScheduler clock{QDateTime(QDate(2025, 3, 10), QTime(10, 15, 30))};
    TForm1 link{clock, dialogs};
    MemoryTransport port{clock};
    StartWindowState start;
    SalesState state;
    FakeRetail retail;
    FakeRestaurant restaurant;
    FakeByArticles byArticles;
    FakeByRounds byRounds;
    NoPartial noPartial;
    BillBooks books{dm, link, state};
};

std::string kindName(const testing::TestParamInfo<DatabaseKind>& info);

} // namespace kasomir::test
