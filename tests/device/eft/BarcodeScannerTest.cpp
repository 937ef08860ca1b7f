/*
 * Feeds raw bytes to the scanner's receive handler and checks which windows get the resulting code
 * and how many bytes stay waiting. The three fake windows write to one shared log, each with its
 * own word in front, so a single list shows both who was called and in which order. Bytes come
 * either straight from the test or from a simulated scanner driven by a virtual clock. Reading the
 * log also empties it, so each expectation covers what happened since the one before.
 */
#include "device/eft/BarcodeScanner.h"

#include "core/SilentAbort.h"
#include "core/VirtualScheduler.h"
#include "sim/ScannerSim.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace kasomir::test {
namespace {

// Each window logs what it got.
struct RetailEntry : RetailScanTarget {
    explicit RetailEntry(QStringList* l) : log(l) {}
    QStringList* log;
    bool focused = true;
    // Makes enterCode end in silentAbort after it has logged, so that a test can see whether the
    // windows after this one still get the code.
    bool aborts = false;
    bool edtUnosFocused() const override { return focused; }
    void enterCode(const QString& code) override
    {
        log->append("unos " + code);
        if (aborts)
            silentAbort();
    }
};
struct OrderEntry : OrderScanTarget {
    explicit OrderEntry(QStringList* l) : log(l) {}
    QStringList* log;
    bool showing = false;
    bool isShowing() const override { return showing; }
    void enterCode(const QString& code) override { log->append("narudzbina " + code); }
};
struct Catalogue : CatalogueScanTarget {
    explicit Catalogue(QStringList* l) : log(l) {}
    QStringList* log;
    bool showing = false;
    bool searchFocused = false;
    bool isShowing() const override { return showing; }
    bool edtTraziBarkodFocused() const override { return searchFocused; }
    void setSearchBarcode(const QString& code) override { log->append("trazi " + code); }
    void setArticleBarcode(const QString& code) override { log->append("barkod " + code); }
};

class BarcodeScannerTest : public ::testing::Test {
protected:
    BarcodeScannerTest()
    {
        scanner.targets = {&retail, &order, &catalogue};
        sim.setOutput([this](const QByteArray& bytes) { scanner.BCComPortRxChar(bytes); });
    }
    // The exchange leaves an empty log behind, so codes from an earlier step cannot satisfy a
    // later expectation.
    QStringList take() { return std::exchange(log, {}); }

    QStringList log;
    RetailEntry retail{&log};
    OrderEntry order{&log};
    Catalogue catalogue{&log};
    BarcodeScanner scanner;
    // Members are built in the order they stand in, so the clock has to come before the simulator
    // that takes it.
    VirtualScheduler clock;
    ScannerSim sim{clock};
};

TEST_F(BarcodeScannerTest, CodesInPieces)
{
    // CR or LF ends a code, but nothing is taken while fewer than three bytes are held: "1" and CR
    // stay as 2 waiting bytes, while "12" and CR are read at once. This is also why a lone LF left
    // over from CR LF waits for the next piece. Characters other than digits are dropped from the
    // code, so "12-34 x" gives 1234.
    const struct {
        QList<QByteArray> pieces;
        QStringList codes;
        qint32 left; // bytes still waiting
    } cases[] = {
        {{"12\r"}, {"unos 12"}, 0},
        {{"\r"}, {}, 1},
        {{"1\r"}, {}, 2},
        {{"8600", "1234", "56789\r"}, {"unos 8600123456789"}, 0},
        {{"8600123456789\n"}, {"unos 8600123456789"}, 0},
        {{"8600123456789\r\n"}, {"unos 8600123456789"}, 1},     // the LF waits
        {{"8600123456789\r", "\n", "77\r"}, {"unos 8600123456789", "unos 77"}, 0}, // and goes with the next
        {{"12-34 x\r"}, {"unos 1234"}, 0},
        {{"11\r22\n"}, {"unos 11", "unos 22"}, 0},
        {{"ab\r"}, {}, 0},                                          // no digits: nothing typed
        {{"1234567890123456789\r"}, {"unos 1234567890123456789"}, 0}, // 20 bytes fit
        {{"123456789012345678901234\r55\r"}, {"unos 55"}, 0},      // too long: dropped up to its end
    };
    for (const auto& c : cases) {
        // Some cases end with bytes still waiting; without this reset they would be put in front
        // of the next case's first piece.
        scanner.barcodeCount = 0;
        for (const QByteArray& piece : c.pieces)
            scanner.BCComPortRxChar(piece);
        EXPECT_EQ(take(), c.codes) << c.pieces.join('|').toStdString();
        EXPECT_EQ(scanner.barcodeCount, c.left) << c.pieces.join('|').toStdString();
    }
}

TEST_F(BarcodeScannerTest, ScannerSplitsOnTheClock)
{
    for (const QByteArray& ending : {QByteArray("\r"), QByteArray("\n")}) {
        sim.scan("5901234123457", ending, 4, 10);
        // After 20 ms the ending has not arrived yet, so no part of the code may show; after 40 ms
        // the whole code is there.
        clock.advance(20);
        EXPECT_TRUE(take().isEmpty());
        clock.advance(20);
        EXPECT_EQ(take(), QStringList{"unos 5901234123457"});
        EXPECT_EQ(scanner.barcodeCount, 0);
    }
}

TEST_F(BarcodeScannerTest, EveryWaitingFieldGetsTheCode)
{
    retail.focused = false;
    // No window waits for a code here, so it is lost and not kept: the next scan logs one code per
    // window, not two.
    scanner.BCComPortRxChar("42\r");
    EXPECT_TRUE(take().isEmpty());

    retail.focused = true;
    retail.aborts = true;
    order.showing = true;
    catalogue.showing = true;
    scanner.BCComPortRxChar("42\r");
    // The retail window aborts while taking the code, yet the two windows after it are still
    // served, in the order of the target list.
    EXPECT_EQ(take(), (QStringList{"unos 42", "narudzbina 42", "barkod 42"}));

    catalogue.searchFocused = true;
    retail.focused = false;
    order.showing = false;
    scanner.BCComPortRxChar("43\r");
    // With its search field focused the catalogue takes the code as a search, and the article's
    // barcode is left alone.
    EXPECT_EQ(take(), QStringList{"trazi 43"});
}

} // namespace
} // namespace kasomir::test
