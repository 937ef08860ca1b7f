#pragma once

#include "data/TfrmArtMain.h"
#include "dialogs/Dialogs.h"
#include "tests/data/StoreFixture.h"
#include "tests/support/ScriptedDialogService.h"

#include <QStringList>

namespace kasomir::test {

// The scripted service that also tells where among the showings each beep came.
class BeepingDialogs : public ScriptedDialogService {
public:
    void beep() override
    {
        ScriptedDialogService::beep();
        beepsAt << shown().size();
    }
    // For each beep, how many showings came before it.
    QVector<qsizetype> beepsAt;
};

// The data module opened on a demo database of the test's kind.
class ArtMainTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        dm.ModelKase = [this] { return modelKase; };
        dm.RezimRestoran = [this] { return restaurant; };
        dm.TfrmRateShowing = [this] { return rateWindow; };
        dm.OtvoriBazu(tipBaze(), folder());
    }
    int one(const QString& sql)
    {
        dm.Upit.setSql(sql);
        dm.Upit.open();
        const int n = dm.Upit.field("Rezultat").asInteger();
        dm.Upit.close();
        return n;
    }

    // The warning box the next showing must be.
    void expectWarning() { service.expectMessage(); }
    // DialogMain as the next showing, closed with "U redu".
    void expectDialogMain() { service.expect(QStringLiteral("TDialogMain"), pressOk()); }
    // What was shown since the previous call, in order: each showing as "window title|text",
    // each beep as "beep".
    QStringList newlyShown()
    {
        QStringList out;
        const QVector<ScriptedDialogService::Shown>& shown = service.shown();
        for (;; ++seen_) {
            for (; beepsSeen_ < service.beepsAt.size() && service.beepsAt[beepsSeen_] <= seen_; ++beepsSeen_)
                out << QStringLiteral("beep");
            if (seen_ == shown.size())
                return out;
            out << shown[seen_].window + u' ' + shown[seen_].title + u'|' + shown[seen_].text;
        }
    }

    BeepingDialogs service;
    Dialogs dialogs{service, [this] { return modelKase; }};
    TfrmArtMain dm{dialogs};
    int modelKase = 1;
    bool restaurant = false;
    bool rateWindow = false;

private:
    static ScriptedDialogService::Answer pressOk() { return ScriptedDialogService::press(&TDialogMain::Button1); }
    qsizetype seen_ = 0;
    qsizetype beepsSeen_ = 0;
};

} // namespace kasomir::test
