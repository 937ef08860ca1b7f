#pragma once

#include "core/VirtualScheduler.h"
#include "data/TfrmArtMain.h"
#include "device/eft/BarcodeScanner.h"
#include "device/link/TForm1.h"
#include "frontoffice/FrontofficeState.h"
#include "frontoffice/narudzbina/NarudzbinaRestoran.h"
#include "frontoffice/narudzbina/TfrmNarudzbina.h"
#include "reports/engine/ReportViewer.h"
#include "settings/SetKonfiguracija.h"
#include "tests/support/ScriptedDialogService.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kasomir::test {

// The restaurant screen as the order window sees it: what it was given.
struct RestoranRecorder : NarudzbinaRestoran {
    QList<double> totals;
    QStringList status;
    void ukupnoStola(double ukupno) override { totals << ukupno; }
    void prikaziStatus(const QString& text) override { status << text; }
};

// The previews as the user saw them: each ticket generated when it was shown.
struct RecordingViewer : report::ReportViewer {
    QVector<report::ReportDocument> shown;
    void preview(report::Report& r) override { shown << r.generate(); }
};

// The order window on the demo database of the kind (with a beer "30", barcode "654321",
// price 0,75, for the bar, and a cake "123456" whose code is six characters), device model
// 1 with "Zaokruzi" on; the logged-in waiter is "Konobar". The clock stands at 10 March 2025,
// 10:15:30.
class NarudzbinaTest : public testing::Test {
protected:
    explicit NarudzbinaTest(DatabaseKind kind = DatabaseKind::Mdb) : kind_(kind) {}
    void SetUp() override;
    void TearDown() override { service.verify(); }

    // The restaurant screen opens the window for the table whose highest round is
    // poslednjaTura; the body runs while the window is shown, then it is closed.
    void inWindow(qint32 sto, qint32 poslednjaTura, const std::function<void()>& body);
    // The highest round of the table, as the restaurant screen reads it.
    qint32 poslednjaTura(qint32 sto) const;
    // Opens the next round of the table and runs the body in it.
    void novaTura(qint32 sto, const std::function<void()>& body) { inWindow(sto, poslednjaTura(sto), body); }

    void press(NarudzbinaKey key)
    {
        form.keyDown(key);
        form.keyUp(key);
    }
    // Types the text into the entry and presses Enter.
    void enter(const QString& text)
    {
        form.edtUnosRest.setText(text);
        press(NarudzbinaKey::Enter);
    }
    // Quantity q, then the code.
    void order(const QString& q, const QString& code);
    // "PONISTI (-)", then the position.
    void cancel(int position);

    // The table's rows as a fresh connection reads them, in RBR order:
    // "RBR|SIFRA|KOLICINA|IZNOS|STORNO|TURA" with the numbers in their shortest form.
    QStringList rows(qint32 sto) const;
    QVariant stored(const QString& sql, const QVariantMap& params = {}) const;
    void execute(const QString& sql) const;

    DatabaseKind kind_;
    QTemporaryDir dir;
    ScriptedDialogService service;
    VirtualScheduler clock{QDateTime(QDate(2025, 3, 10), QTime(10, 15, 30))};
    Dialogs dialogs{service, [] { return 1; }};
    TfrmArtMain dm{dialogs};
    TForm1 link{clock, dialogs};
    FrontofficeState front;
    SetKonfiguracija settings;
    BarcodeScanner scanner;
    RestoranRecorder restoran;
    RecordingViewer viewer;
    TfrmNarudzbina form{NarudzbinaContext{dm, link, front, settings}};
};

// The same on both database kinds.
class NarudzbinaKindTest : public NarudzbinaTest, public testing::WithParamInterface<DatabaseKind> {
protected:
    NarudzbinaKindTest() : NarudzbinaTest(GetParam()) {}
};

} // namespace kasomir::test
