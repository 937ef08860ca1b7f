#pragma once

#include "core/VirtualScheduler.h"
#include "data/Database.h"
#include "data/TfrmArtMain.h"
#include "data/mirror/ArticleMirror.h"
#include "device/books/BillBooks.h"
#include "device/check/ArticleCheck.h"
#include "device/link/TForm1.h"
#include "device/replies/ReplyDispatcher.h"
#include "dialogs/Dialogs.h"
#include "sim/SimulatorFactory.h"
#include "tests/support/LinkFakes.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/SimTransport.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <tuple>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kasomir::test {

// The retail screen as the replies, the bookkeeping and the article check reach it: its
// controls as plain state.
struct RetailFake : RetailBillScreen, RetailScreenLink, RetailStatusLine {
    RetailFake() { grid.setSize(1000, 7); }
    StringGrid grid;
    TextField kol, unos, cek, kartica, gotovina, povracaj;
    Label ukupno;
    QStringList status;
    int focusRequests = 0;

    StringGrid& sgArtikli() override { return grid; }
    TextField& edtKol() override { return kol; }
    TextField& edtUnos() override { return unos; }
    TextField& edtCek() override { return cek; }
    TextField& edtKartica() override { return kartica; }
    TextField& edtGotovina() override { return gotovina; }
    TextField& edtPovracaj() override { return povracaj; }
    Label& lblUkupno() override { return ukupno; }
    bool isVisible() const override { return true; }
    void enableEntry() override { unos.setEnabled(true); }
    void disableEntry() override { unos.setEnabled(false); }
    void focusEntry() override { ++focusRequests; }
    void showStatus(const QString& text) override { status.append(text); }
};

// A bill on a cash register (model 1 or 5, the test's parameter with the database kind): the
// device link with the real reply handlers, the bookkeeping on a demo database, the article
// check with its mirror, and the simulator on the virtual clock. The test plays the retail
// screen: it opens the bill, enters lines and payments one at a time, each after the
// previous step was answered, as the screen does.
class BillTest : public testing::TestWithParam<std::tuple<int, DatabaseKind>> {
protected:
    void SetUp() override;
    void TearDown() override { service.verify(); }

    int model() const { return std::get<0>(GetParam()); }
    DatabaseKind kind() const { return std::get<1>(GetParam()); }

    // The bill's opening (kind 100) sent by the screen.
    void open();
    // A sale (or, with storno, void) line of a demo article, added to the screen and handed
    // to the article check.
    void sell(const QString& sifra, double kolicina, bool storno = false);
    // A payment: cheque (1), card (2) or cash (0; gotovina is the cash part of the bill).
    void pay(int nacin, double iznos, double gotovina = 0);
    // A table bill at table 3 in the restaurant: its opening by operator 2 as record 0 of
    // StavkeRacuna; the caller fills the records after it.
    void openTableBill();
    // A sale line of a table bill: one piece of the article at the price.
    static racun tableLine(int rbr, const char* sifra, const char* naziv, double cena);
    // Runs the clock on until the device has answered and the link has handled it.
    void settle(int ms = 500);

    // One value as a freshly started program would read it from the database folder.
    QVariant stored(const QString& sql, const QVariantMap& params = {}) const;
    // Every row of the query, each as its values' texts joined by '|'.
    QStringList rows(const QString& sql) const;
    int count(const QString& table) const;
    double lager(const QString& sifra) const;
    // Lines of the screen's grid in use.
    int screenLines() const { return state.SledeciRed - 1; }

    // Answers the refusal dialog with a button, checking its title and text.
    void expectError(const QString& tekst, Button TDialog::*button);
    // Answers the paper box, putting the paper back in when refill is set.
    void expectPaper(bool refill);

    QTemporaryDir dir;
    ScriptedDialogService service;
    TForm1* linkPtr = nullptr;
    Dialogs dialogs{service, [this] { return linkPtr ? linkPtr->ModelKase : 0; }};
    TfrmArtMain dm{dialogs};
    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    TForm1 link{clock, dialogs};
    ReplyDispatcher replies{link};
    FakeWindows windows;
    RetailFake screen;
    SalesState state;
    BillBooks books{dm, link, state};
    ArticleMirror mirror;
    ArticleCheck check{link, mirror, ArticleMirrorFile(dir.path())};
    std::unique_ptr<Simulator> device;
    std::unique_ptr<SimTransport> port;
    bool fioka = false;
};

std::string billCaseName(const testing::TestParamInfo<std::tuple<int, DatabaseKind>>& info);

} // namespace kasomir::test
