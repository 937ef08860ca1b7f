#include "tests/frontoffice/narudzbina/NarudzbinaFixture.h"

#include "reports/engine/ReportPainter.h"

#include <QDir>

namespace kasomir::test {
namespace {

using report::BandKind;
using report::ReportDocument;

// The detail lines of a ticket, their cells joined by " | ".
QStringList details(const ReportDocument& doc)
{
    QStringList out;
    for (const report::PlacedBand* b : doc.bands(BandKind::Detail))
        out << b->texts().join(QStringLiteral(" | "));
    return out;
}

class TicketsTest : public NarudzbinaTest, public testing::WithParamInterface<DatabaseKind> {
protected:
    TicketsTest() : NarudzbinaTest(GetParam()) {}

    // Round 1 of table 7 holds a pljeskavica; round 2, printed: two pljeskavicas, a coffee,
    // a juice, bread (for neither kitchen nor bar) and a pizza ordered and cancelled in full.
    void SetUp() override
    {
        NarudzbinaTest::SetUp();
        novaTura(7, [&] { enter("6"); });
        novaTura(7, [&] {
            order("2", "6");
            enter("4");
            enter("5");
            enter("1");
            enter("7");
            cancel(5);
        });
    }

    // Prints round r of table 7 with the boxes as given.
    void print(qint32 r, bool kuhinja = true, bool bar = true, bool gost = true)
    {
        inWindow(7, poslednjaTura(7), [&] {
            form.ListTure.pick(r - 1);
            form.cbKuhinja.setChecked(kuhinja);
            form.cbBar.setChecked(bar);
            form.cbGost.setChecked(gost);
            form.BtnStampa.click();
        });
    }
};

TEST_P(TicketsTest, KitchenBarAndGuestTicketsOfTheRound)
{
    print(2);
    ASSERT_EQ(viewer.shown.size(), 3);
    const ReportDocument& kuhinja = viewer.shown[0];
    const ReportDocument& bar = viewer.shown[1];
    const ReportDocument& gost = viewer.shown[2];

    for (const ReportDocument* d : {&kuhinja, &bar, &gost}) {
        EXPECT_EQ(d->pageSize, QSizeF(105, 99));
        ASSERT_EQ(d->pages.size(), 1);
        const report::PlacedBand* title = d->bands(BandKind::Title).value(0);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text("LblKonobar"), "Konobar: Konobar");
        EXPECT_EQ(title->text("Datum"), "10.3.2025. 10:15:30");
    }
    EXPECT_EQ(kuhinja.title, "Narudzbenica za kuhinju");
    EXPECT_EQ(bar.title, "Narudzbenica za bar");
    EXPECT_EQ(gost.title, "NEFISKALAN ISECAK");
    EXPECT_EQ(kuhinja.bands(BandKind::ColumnHeader)[0]->texts(), (QStringList{"Rbr", "Artikal", "Kolicina"}));
    EXPECT_EQ(gost.bands(BandKind::ColumnHeader)[0]->texts(), (QStringList{"Rbr", "Artikal", "Kolicina", "Cena"}));

    // Only the round's kitchen articles; the pizza cancelled in full is left off.
    EXPECT_EQ(details(kuhinja), QStringList{"1 | 6 | PLJESKAVICA | 2,000"});
    EXPECT_EQ(details(bar), (QStringList{"1 | 4 | KAFA ESPRESO | 1,000", "2 | 5 | SOK OD NARANDZE | 1,000"}));
    // The guest sees every row, the pizza twice, and a total without it.
    EXPECT_EQ(details(gost), (QStringList{"1 | 6 | PLJESKAVICA | 2,000 | 450,00", "2 | 4 | KAFA ESPRESO | 1,000 | 150,00",
                                          "3 | 5 | SOK OD NARANDZE | 1,000 | 200,00", "4 | 1 | HLEB | 1,000 | 50,00",
                                          "5 | 7 | PICA CAPRICIOSA | 1,000 | 800,00",
                                          "6 | 7 | PICA CAPRICIOSA | -1,000 | 800,00"}));
    EXPECT_EQ(gost.bands(BandKind::Summary)[0]->texts(), (QStringList{"Ukupno :", "1.300,00"}));

    // For a look by eye: the three tickets as PDF files under the build tree.
    const QString folder = QStringLiteral(KASOMIR_TICKETS_DIR) + (GetParam() == DatabaseKind::Dbf ? "/dbf" : "");
    QDir().mkpath(folder);
    const char* names[] = {"kuhinja", "bar", "gost"};
    for (int i = 0; i < 3; ++i) {
        QString error;
        EXPECT_TRUE(report::writePdf(viewer.shown[i], folder + QStringLiteral("/%1.pdf").arg(QLatin1String(names[i])),
                                     &error))
            << error.toStdString();
    }
}

TEST_P(TicketsTest, OnlyTheTickedTicketsAreShownAndAnEmptyOneStillPrints)
{
    print(2, false, true, false);
    ASSERT_EQ(viewer.shown.size(), 1);
    EXPECT_EQ(viewer.shown[0].title, "Narudzbenica za bar");

    // The new round 3 has no rows yet.
    viewer.shown.clear();
    print(3, true, false, true);
    ASSERT_EQ(viewer.shown.size(), 2);
    for (const ReportDocument& d : viewer.shown) {
        EXPECT_EQ(d.bands(BandKind::Title).size(), 1);
        EXPECT_EQ(d.bands(BandKind::ColumnHeader).size(), 1);
        EXPECT_EQ(details(d), QStringList{});
    }
    EXPECT_EQ(viewer.shown[1].bands(BandKind::Summary)[0]->texts(), (QStringList{"Ukupno :", "0,00"}));

    // Round 1 shows only its own row.
    viewer.shown.clear();
    print(1, true, false, false);
    EXPECT_EQ(details(viewer.shown[0]), QStringList{"1 | 6 | PLJESKAVICA | 1,000"});
}

INSTANTIATE_TEST_SUITE_P(BothKinds, TicketsTest, testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf),
                         [](const auto& info) { return info.param == DatabaseKind::Mdb ? "Mdb" : "Dbf"; });

} // namespace
} // namespace kasomir::test
