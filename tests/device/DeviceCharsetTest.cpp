#include "device/DeviceCharset.h"

#include "core/Cp1251.h"

#include <gtest/gtest.h>

#include <set>

using namespace kasomir;

namespace {

// Device codes that no Windows-1251 byte is turned into: such a byte passes kodiraj unchanged
// but dekodiraj reads it as the character the device keeps there.
std::set<int> lostOnTheWayBack()
{
    std::set<int> devices;
    std::set<int> sources;
    for (const DeviceCharPair& p : deviceCharsetTable()) {
        devices.insert(p.device);
        sources.insert(p.cp1251);
    }
    std::set<int> lost;
    for (int d : devices)
        if (!sources.contains(d))
            lost.insert(d);
    return lost;
}

} // namespace

TEST(DeviceCharset, SerbianNamesAndBracketsBecomeDeviceBytes)
{
    EXPECT_EQ(kodiraj(toCp1251(u"Ђак Љиљана")).toHex(' '), QByteArray("9a a0 aa 20 9f a8 bf a0 ad a0"));
    EXPECT_EQ(kodiraj("["), QByteArray("\x5E"));
    EXPECT_EQ(dekodiraj("\x5E"), QByteArray("["));
    EXPECT_EQ(kodiraj("\\"), QByteArray("\x5B"));
    EXPECT_EQ(dekodiraj("\x5B"), QByteArray("\\"));
    EXPECT_EQ(kodiraj("@"), QByteArray("\x5F"));
    EXPECT_EQ(kodiraj("HLEB 1/2"), QByteArray("HLEB 1/2"));
    // Й has no device code and passes unchanged.
    EXPECT_EQ(kodiraj("\xC9"), QByteArray("\xC9"));
}

TEST(DeviceCharset, EveryByteComesBackExceptDeviceCodesWithoutSource)
{
    const std::set<int> lost = lostOnTheWayBack();
    ASSERT_TRUE(lost.contains(0x5F)); // "_" is where the device keeps "@"

    QByteArray kept;
    for (int b = 0; b < 256; ++b)
        if (!lost.contains(b))
            kept.append(static_cast<char>(b));
    EXPECT_EQ(dekodiraj(kodiraj(kept)), kept);
    EXPECT_EQ(kodiraj(kept).size(), kept.size());

    for (int b : lost) {
        const QByteArray one(1, static_cast<char>(b));
        EXPECT_EQ(kodiraj(one), one) << b;
        EXPECT_NE(dekodiraj(one), one) << b;
    }
    EXPECT_EQ(dekodiraj("_"), QByteArray("@"));
}
