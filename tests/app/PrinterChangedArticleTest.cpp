// A retail bill on the fiscal printer that sells an article whose name changed since the mirror
// row was made: the old printer article gives its barcode up (the barcode release), and the line
// is sold under the next free number, between two articles the printer creates as it sells.

#include "tests/app/ProgramFixture.h"
#include "tests/support/StoredRows.h"

namespace kasomir::test {
namespace {

class PrinterChangedArticleTest : public ProgramTest {};

TEST_F(PrinterChangedArticleTest, RetailBillSellsAChangedArticleBetweenTwoNewOnesAndCloses)
{
    writeSettings(settingsFor(4, true));
    start(4, {}, true);
    // MLEKO 1L (article code 2) stands in the mirror and on the printer under number 5 with its
    // old name.
    SimArticle old;
    old.name = QByteArrayLiteral("MLEKO STARO");
    old.price = 11000;
    device->state().articles[5] = old;
    ASSERT_EQ(program->setArtikli.replaceAll({ArticleMirror::testRow(),
                                              {QStringLiteral("2"), 5, QStringLiteral("8601234567899"),
                                               QStringLiteral("MLEKO STARO"), 110.0, 0}}),
              QString());
    activate();
    ASSERT_TRUE(kasaEnabled());
    const quint32 before = device->state().lastReceiptNumber;
    const auto sentBefore = ports->writes().size();

    logIn(QStringLiteral("2"), [this] {
        service.expect(QStringLiteral("TForm2"), [this](ModalModel& m) {
            TForm2& f = program->Form2;
            clock.advance(1500); // the status answer, the sign-on, the receipt opened
            for (const char* code : {"1", "2", "3"}) {
                SCOPED_TRACE(code);
                ASSERT_TRUE(f.edtUnos.enabled());
                f.edtUnos.setText(QString::fromLatin1(code));
                f.keyDown(RetailKey::Enter);
                f.keyUp(RetailKey::Enter);
                clock.advance(1500);
            }
            ASSERT_TRUE(f.edtUnos.enabled());
            f.keyDown(RetailKey::Enter);
            f.keyUp(RetailKey::Enter);
            clock.advance(2000);
            m.close();
        });
        service.expectMessage();
        program->Glavna.Kasa.click();
    });
    service.verify();

    QList<int> commands;
    for (const QByteArray& frame : ports->writes().mid(sentBefore))
        commands << (frame.size() > 9 ? quint8(frame.at(7)) : -1);
    // Status, sign-on, HLEB, the release of number 5, MLEKO 1L, JOGURT, the end, the next sign-on.
    EXPECT_EQ(commands, (QList<int>{0x0D, 0x01, 0x03, 0x13, 0x03, 0x03, 0x0B, 0x01}));
    EXPECT_EQ(program->link.saleBarcodeRelease, 0);
    EXPECT_EQ(service.last().text, QStringLiteral("pritisni ENTER za nastavak"));
    ASSERT_EQ(device->state().lastReceiptNumber, before + 1);
    const auto rows = [this](const char* sql) {
        return stored::rows(int(DatabaseKind::Mdb), dir.path(), QString::fromLatin1(sql));
    };
    EXPECT_EQ(rows("SELECT BROJ, STATUS, BRFISIS FROM RACUNI WHERE GODINA=2025"),
              QStringList{QStringLiteral("1|1|%1").arg(before + 1)});
    EXPECT_EQ(rows("SELECT TRIM(sifra), prodato, iznos FROM prodato WHERE brrac=1 AND godina=2025 ORDER BY rbr"),
              (QStringList{"1|1|50", "2|1|120", "3|1|85.5"}));
    // The old number keeps its article without code and barcode; the printer created the three
    // articles it sold under the next free numbers.
    QStringList mirror;
    for (int i = 0; i < program->setArtikli.count(); ++i) {
        const MirrorRow& r = program->setArtikli.at(i);
        mirror << QStringLiteral("%1|%2|%3|%4").arg(r.SIFRA).arg(r.KSIFRA.trimmed(), r.BARKOD.trimmed(), r.NAZIV);
    }
    EXPECT_EQ(mirror.join(u';').toStdString(),
              "1|0000000000000||TEST ARTIKAL 1;5|||MLEKO STARO;6|1|1|HLEB;7|2|8601234567899|MLEKO 1L;8|3|3|JOGURT");
    EXPECT_EQ(device->state().articles.at(5).barcode, QByteArray(7, char(0xFF)));
}

} // namespace
} // namespace kasomir::test
