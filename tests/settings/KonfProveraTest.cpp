/*
 * Checks the rules for the window's entries without building a window: proveriKonfiguraciju takes
 * a KonfUnos and returns either nothing or the first refusal, with its window kind, title and
 * text. Each case starts from an accepted set of entries and changes it, so the expected refusal
 * follows from that change alone. The parsing of the name length is tested separately, because it
 * accepts numbers that the range rule then refuses.
 */
#include "settings/KonfProvera.h"

#include <gtest/gtest.h>

using namespace kasomir;

namespace {

// Filled by position: device number, TCP/IP flag, address, name length, database folder. The
// address may be empty because the flag is false.
KonfUnos valid()
{
    return {QStringLiteral("000123"), false, QString(), QStringLiteral("36"), QStringLiteral("/srv/kasa/")};
}

} // namespace

TEST(KonfProvera, RefusalsComeInTheirOrder)
{
    using P = KonfOdbijanje::Prozor;
    const KonfOdbijanje numericki{P::DialogMain, "GRESKA!", "Broj kase mora biti numericki!"};
    const KonfOdbijanje ip{P::DialogMain, "Greska", "Morate uneti IP adresu!"};
    const KonfOdbijanje svi{P::Dialog, "GRESKA!", "Svi parametri moraju biti definisani!"};
    const KonfOdbijanje duzina{P::DialogMain, "GRESKA!", "Duzina za naziv mora biti ceo broj!"};
    const KonfOdbijanje opseg{P::DialogMain, "GRESKA!", "Duzina za naziv mora biti izmedju 1 i 36!"};

    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(KonfUnos&);
        std::optional<KonfOdbijanje> expected;
    };
    // The case "letter before missing address" breaks three rules at once and must report only the
    // number. An empty number passes the digit rule and falls to the "all parameters" one.
    // 99999999999 does not fit 32 bits, so it is refused as no whole number, while 2147483647 fits
    // and is refused by the range 1 to 36.
    const Case cases[] = {
        {"valid", [](KonfUnos&) {}, std::nullopt},
        {"tcp with address", [](KonfUnos& u) { u.tcpIp = true; u.ipAdresa = " 10.0.0.2 "; }, std::nullopt},
        {"letter in number", [](KonfUnos& u) { u.brojKase = "12a4"; }, numericki},
        {"non-ASCII digit", [](KonfUnos& u) { u.brojKase = QStringLiteral("12\u0663"); }, numericki},
        {"letter before missing address",
         [](KonfUnos& u) { u.brojKase = "x"; u.tcpIp = true; u.duzinaZaNaziv = ""; }, numericki},
        {"tcp blank address", [](KonfUnos& u) { u.tcpIp = true; u.ipAdresa = "   "; }, ip},
        {"serial ignores address", [](KonfUnos& u) { u.ipAdresa = ""; }, std::nullopt},
        {"empty number", [](KonfUnos& u) { u.brojKase = ""; }, svi},
        {"empty name length", [](KonfUnos& u) { u.duzinaZaNaziv = ""; }, svi},
        {"empty folder", [](KonfUnos& u) { u.putanjaZaBazu = ""; }, svi},
        {"name length not a number", [](KonfUnos& u) { u.duzinaZaNaziv = "3x"; }, duzina},
        {"name length too large", [](KonfUnos& u) { u.duzinaZaNaziv = "99999999999"; }, duzina},
        {"negative name length", [](KonfUnos& u) { u.duzinaZaNaziv = "-5"; }, opseg},
        {"name length 0", [](KonfUnos& u) { u.duzinaZaNaziv = "0"; }, opseg},
        {"name length past the name fields", [](KonfUnos& u) { u.duzinaZaNaziv = "2147483647"; }, opseg},
        {"shortest name length", [](KonfUnos& u) { u.duzinaZaNaziv = "1"; }, std::nullopt},
        {"longest name length", [](KonfUnos& u) { u.duzinaZaNaziv = "36"; }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KonfUnos unos = valid();
        c.change(unos);
        EXPECT_EQ(proveriKonfiguraciju(unos), c.expected);
    }
}

TEST(KonfProvera, NameLengthText)
{
    // 40 and -2 come back as they are, since the range is not this function's concern; "4.0" and
    // empty text give no value.
    EXPECT_EQ(duzinaNaziva(QStringLiteral("40")), 40);
    EXPECT_EQ(duzinaNaziva(QStringLiteral("-2")), -2);
    EXPECT_EQ(duzinaNaziva(QStringLiteral("4.0")), std::nullopt);
    EXPECT_EQ(duzinaNaziva(QString()), std::nullopt);
}
