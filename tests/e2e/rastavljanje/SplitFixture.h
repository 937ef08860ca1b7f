#pragma once

#include "app/ProzoriRestorana.h"
#include "frontoffice/narudzbina/TfrmNarudzbina.h"
#include "frontoffice/rastavljanje/TFrmRastaviArt.h"
#include "frontoffice/rastavljanje/TfrmRastaviTure.h"
#include "frontoffice/rastavljanje/TfrmSpajanje.h"
#include "tests/e2e/restoran/RestoranFixture.h"

#include <memory>

namespace kasomir::test {

// The restaurant engine with the windows the restaurant screen opens for a table, joined to
// it as the program joins them.
struct SplitWindows {
    explicit SplitWindows(RestoranEngine& e);
    ~SplitWindows();

    RestoranEngine& e;
    TfrmNarudzbina narudzbina;
    TfrmSpajanje spajanje;
    TFrmRastaviArt art;
    TfrmRastaviTure ture;
    ProzoriRestorana prozori;
};

// A table's merge and partial bills on a device model and database kind, on the restaurant
// database (table 3 of waiter 2: 2 x HLEB 100,00 and a pizza 800,00 in round 1, one HLEB
// and its cancellation in round 2).
class SplitTest : public RestoranTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh engine and windows on the same folder.
    void restartAll();
    // The program killed and started again on the same folder and device (Killed...).
    void killAndRestartAll();
    // Order lines added to a table: RBR, SIFRA, KOLICINA, TURA; price 50 (article 1) or 800 (7).
    void addLines(int table, const QVector<std::tuple<int, QString, double, int>>& lines);
    void holdTable(int table, int waiter);
    // The table's lines as "RBR|SIFRA|KOLICINA|TURA", in RBR order.
    QStringList lines(int table) const;
    // The partial-bill window's key, as typed and pressed; the device's answers waited for.
    void press(DelimicniRacun& w, RastavljanjeKey k, const QString& typed = {});

    std::unique_ptr<SplitWindows> w;
};

} // namespace kasomir::test
