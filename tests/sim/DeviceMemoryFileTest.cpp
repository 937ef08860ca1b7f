/*
 * Checks that a simulated device can be stopped and started again without losing its memory. A
 * device is filled, saved to a file and loaded into a second, newly made device of the same model,
 * and both are compared as text built by memoryOf. Save and load return an empty string on success
 * and an error text otherwise. A load that fails must leave the device as it was.
 */
#include "sim/DeviceMemoryFile.h"
#include "sim/PrinterSim.h"
#include "sim/SimulatorFactory.h"

#include "core/VirtualScheduler.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kasomir;

namespace {

// Everything a device keeps, as one text to compare.
QString memoryOf(const Simulator& sim)
{
    const DeviceState& s = sim.state();
    QStringList out{QStringLiteral("fiscalised %1 due %2 receipt %3 reports %4/%5 drawer %6")
                        .arg(s.fiscalised)
                        .arg(s.dailyReportDue)
                        .arg(s.lastReceiptNumber)
                        .arg(s.dailyReports)
                        .arg(s.receiptsSinceDailyReport)
                        .arg(s.drawerOpenings)};
    for (const auto& [n, a] : s.articles)
        out << QStringLiteral("article %1 %2 %3 %4 %5")
                   .arg(n)
                   .arg(QString::fromLatin1(a.name.toHex()))
                   .arg(a.price)
                   .arg(a.taxGroup)
                   .arg(QString::fromLatin1(a.barcode.toHex()));
    for (const auto& [n, op] : s.operators)
        out << QStringLiteral("operator %1 %2 %3").arg(n).arg(QString::fromLatin1(op.name.toHex())).arg(op.code);
    for (int rate : s.taxRates)
        out << QString::number(rate);
    // The heading line makes an open receipt without lines differ from no receipt at all.
    if (s.receipt) {
        out << QStringLiteral("open receipt of %1").arg(s.receipt->operatorNumber);
        for (const SimReceiptLine& l : s.receipt->lines)
            out << QStringLiteral("line %1 %2 %3 %4").arg(l.article).arg(l.quantity).arg(l.amount).arg(QString::fromLatin1(l.barcode.toHex()));
        for (const SimPayment& p : s.receipt->payments)
            out << QStringLiteral("payment %1 %2").arg(p.type).arg(p.amount);
    }
    // Registers have no such state and add no line.
    if (const auto* printer = dynamic_cast<const PrinterSim*>(&sim))
        out << QStringLiteral("printer state %1").arg(int(printer->printerState()));
    return out.join(u'\n');
}

class DeviceMemoryFileTest : public ::testing::Test {
protected:
    VirtualScheduler clock;
    QTemporaryDir dir;
    // Must follow dir, whose path it uses. The file itself does not exist until the first save.
    DeviceMemoryFile file{dir.filePath(QStringLiteral("sim.memory"))};
};

} // namespace

// What the device held when it stopped is what it holds when it starts again, open receipt
// and the printer's document state included.
TEST_F(DeviceMemoryFileTest, TheDeviceStartsAgainWithWhatItHeld)
{
    for (int model : {1, 2, 4, 5}) {
        SCOPED_TRACE(model);
        // All models use the same path, so each save also has to replace the file of the model
        // before it.
        auto before = makeSimulator(model, clock, {}, false);
        DeviceState& s = before->state();
        s.dailyReportDue = true;
        s.lastReceiptNumber = 4242;
        s.dailyReports = 17;
        s.receiptsSinceDailyReport = 3;
        s.drawerOpenings = 9;
        // The byte 0xC8 is not valid UTF-8 on its own, so a file that stored the name as plain
        // text would not give it back unchanged.
        s.articles[1] = {QByteArray("HLEB\xC8"), 5000, 2, QByteArray::fromHex("ffffff12345678")};
        s.articles[3999] = {QByteArray("KRAJ"), 1, 8, QByteArray(7, char(0xFF))};
        s.operators[0] = {QByteArray("ADMIN"), 123456789};
        s.taxRates = {2000, 1000, 0, -1, -1, -1, -1, -1, 800};
        // At price 5000, 1500 thousandths cost 7500, and the second line takes back 500
        // thousandths for -2500. Negative numbers and an empty barcode must therefore survive as
        // well.
        s.receipt = SimReceipt{2, {{1, 1500, 7500, QByteArray::fromHex("ffffff12345678")}, {1, -500, -2500, {}}}, {{1, 1000}}};
        if (auto* printer = dynamic_cast<PrinterSim*>(before.get()))
            printer->setPrinterState(PrinterSim::Paying);
        ASSERT_EQ(file.save(*before), QString());

        auto after = makeSimulator(model, clock, {}, false);
        ASSERT_EQ(file.load(*after), QString());
        EXPECT_EQ(memoryOf(*after).toStdString(), memoryOf(*before).toStdString());
    }
}

// No file is a new device; a file of another model or not of this kind is refused and
// changes nothing.
TEST_F(DeviceMemoryFileTest, ANewDeviceWithoutTheFileAndNoneFromABadOne)
{
    auto device = makeSimulator(1, clock, {}, false);
    // An article in the table makes a load that clears or replaces the state visible in the
    // comparisons below.
    device->state().articles[5] = {QByteArray("SOK"), 100, 1, QByteArray(7, char(0xFF))};
    const QString fresh = memoryOf(*device);
    EXPECT_EQ(file.load(*device), QString());
    EXPECT_EQ(memoryOf(*device), fresh);

    auto printer = makeSimulator(4, clock, {}, false);
    ASSERT_EQ(file.save(*printer), QString());
    EXPECT_TRUE(file.load(*device).contains(QStringLiteral("model 4"))) << file.load(*device).toStdString();
    // The right model, but the text breaks off in the middle, so the load must not apply the part
    // it could read.
    testfiles::writeFile(file.path(), "{\"model\": 1, \"articles\": ");
    EXPECT_FALSE(file.load(*device).isEmpty());
    EXPECT_EQ(memoryOf(*device), fresh);
}
