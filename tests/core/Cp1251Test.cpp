/*
 * Checks the Windows-1251 conversion in both directions, by a round trip and by known letter
 * codes.
 */
#include "core/Cp1251.h"

#include <gtest/gtest.h>

using namespace kasomir;

TEST(Cp1251, EveryByteComesBackAndSerbianLettersHaveTheirCodes)
{
    QByteArray all;
    // Includes 0x98, which Windows-1251 leaves unassigned: it too must survive the round trip.
    for (int b = 1; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(toCp1251(fromCp1251(all)), all);

    EXPECT_EQ(toCp1251(u"ЂђЉљЊњЋћЏџЈј"), QByteArray("\x80\x90\x8A\x9A\x8C\x9C\x8E\x9E\x8F\x9F\xA3\xBC"));
    EXPECT_EQ(toCp1251(u"АЯая№"), QByteArray("\xC0\xDF\xE0\xFF\xB9"));
    EXPECT_EQ(fromCp1251("HLEB \xD5\xCB\xC5\xC1"), QString::fromUtf8("HLEB ХЛЕБ"));
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // One question mark for each character, not for each byte of its UTF-8 form.
    EXPECT_EQ(toCp1251(u"čćžšđ"), QByteArray("?????"));
}
