#pragma once

#include "core/VirtualScheduler.h"
#include "data/TfrmArtMain.h"
#include "data/mirror/ArticleMirror.h"
#include "device/books/BillBooks.h"
#include "device/books/SalesState.h"
#include "device/check/ArticleCheck.h"
#include "device/eft/BarcodeScanner.h"
#include "device/eft/CardTerminal.h"
#include "device/link/MemoryTransport.h"
#include "device/link/TForm1.h"
#include "device/replies/ReplyDispatcher.h"
#include "frontoffice/TForm5.h"
#include "frontoffice/TFrmFreeText.h"
#include "frontoffice/retail/TForm2.h"
#include "settings/SetKonfiguracija.h"
#include "sim/SimulatorFactory.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/SimTransport.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kasomir::test {

class NoFreeTextLink : public FreeTextLink {
public:
    explicit NoFreeTextLink(TForm1& link) : link_(link) {}
    void clearBillSending() override { link_.billSending = 0; }
    void beginFreeText(const QVector<FreeTextLine>&) override {}

private:
    TForm1& link_;
};

// The retail screen on the demo database (MDB kind) with a few more articles, the device link
// on virtual time connected to a simulated device, the real reply handlers, article check and
// bookkeeping: every acknowledged step is booked.
// The clock stands at 10 March 2025, 10:15:30.
class RetailTest : public testing::Test {
protected:
    RetailTest();
    ~RetailTest() override;
    void SetUp() override;
    void TearDown() override { service.verify(); }

    // Connects a simulator of the model (the mirror and the device hold the articles).
    void use(int model);
    // Connects a link that only records what is sent, for the model.
    void useRecorder(int model);
    // Every frame written so far on the link in use.
    QList<QByteArray> sent() const;
    // The command byte of the last frame written; -1 when none.
    int lastCommand() const;
    // Extra rows written before the data module opens the database.
    virtual void seed(Database&) {}
    // The screen opens as the main menu shows it; the device has answered its first step.
    void open();
    // Opens the screen on the model after an earlier case of the test: a bill it left
    // unfinished is closed at the opening's question.
    void reopen(int model);

    // Types the text into the entry (as the entry's length limit lets it).
    void type(const QString& text) { form.edtUnos.setText(text); }
    // Presses and releases a key; the device's answer is waited for.
    void press(RetailKey key);
    // Types the text and presses Enter.
    void enter(const QString& text);
    // The device's answers arrive.
    void settle() { clock.advance(500); }

    QVariant stored(const QString& sql, const QVariantMap& params = {}) const;
    // Cells 1..7 of a grid line, joined by "|".
    QString line(int row) const;
    // The lines of the device's open receipt as "article:quantity:amount".
    QStringList receipt() const;
    QStringList payments() const;
    // The device article number the mirror gives the article.
    int deviceNumber(const QString& sifra) const;

    QTemporaryDir dir;
    ScriptedDialogService service;
    VirtualScheduler clock{QDateTime(QDate(2025, 3, 10), QTime(10, 15, 30))};
    TForm1* linkPtr = nullptr;
    Dialogs dialogs{service, [this] { return linkPtr ? linkPtr->ModelKase : 1; }};
    TfrmArtMain dm{dialogs};
    TForm1 link{clock, dialogs};
    ReplyDispatcher replies{link};
    SalesState sales;
    SetKonfiguracija settings;
    StartWindowState start;
    ArticleMirror mirror;
    ArticleCheck check{link, mirror, ArticleMirrorFile(dir.path())};
    BillBooks books{dm, link, sales};
    TForm5 form5;
    NoFreeTextLink freeTextLink{link};
    TFrmFreeText freeText{freeTextLink};
    CardTerminal terminal{link};
    BarcodeScanner scanner;
    TForm2 form{RetailContext{link, check, books, dm, sales, settings, start, form5, freeText}};
    std::unique_ptr<Simulator> device;
    std::unique_ptr<SimTransport> wire;
    MemoryTransport recorder{clock};
};

} // namespace kasomir::test
