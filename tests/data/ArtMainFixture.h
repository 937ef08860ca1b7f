#pragma once

#include "data/TfrmArtMain.h"
#include "tests/data/FakeDialogs.h"
#include "tests/data/StoreFixture.h"

namespace kasomir::test {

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

    FakeDialogService service;
    Dialogs dialogs{service, [this] { return modelKase; }};
    TfrmArtMain dm{dialogs};
    int modelKase = 1;
    bool restaurant = false;
    bool rateWindow = false;
};

} // namespace kasomir::test
