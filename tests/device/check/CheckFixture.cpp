/*
 * Wires one link to an in-memory port, logging screens and scripted dialogs, and gives the tests
 * ways to fill the mirror and read back what was sent or saved. Serial number and sequence are
 * fixed, so frames are repeatable.
 */
#include "CheckFixture.h"

#include "data/mirror/ArticleMirrorFile.h"

namespace kasomir::test {

CheckTest::CheckTest()
{
    // The dialogs are constructed before the link and ask for the model through this pointer;
    // while it is null they get 0.
    linkPtr = &link;
    link.clockSetter = [](const QDateTime&) { ADD_FAILURE() << "the computer clock must not be set in tests"; };
    link.attachComPort(&com);
    link.windows.restaurant = &screens;
    link.windows.poArtiklima = &screens.poArtiklima;
    link.windows.poTurama = &screens.poTurama;
    link.windows.bookkeeping = &screens;
    link.windows.start = &start;
    link.FabrickiBroj = QStringLiteral("123456");
    link.frameSequence = 0x21;
    check.retailStatus = &screens;
}

void CheckTest::use(int model, bool restaurant)
{
    link.ModelKase = model;
    start.RezimRestoran = restaurant ? 1 : 0;
}

void CheckTest::fill(const std::vector<MirrorRow>& rows) { ASSERT_EQ(mirror.replaceAll(rows), QString()); }

void CheckTest::fillNumbered(int n)
{
    std::vector<MirrorRow> rows;
    rows.reserve(size_t(n));
    for (int i = 1; i <= n; ++i)
        rows.push_back({QString::number(i), i, {}, QStringLiteral("ARTIKAL %1").arg(i), 10.0, 1});
    fill(rows);
}

QList<QByteArray> CheckTest::takeSent()
{
    QList<QByteArray> out;
    for (const auto& w : com.written)
        out.append(w.bytes);
    com.written.clear();
    return out;
}

// The second link copies the sequence as it stands now, so call this before anything advances it.
QByteArray CheckTest::frameOf(const std::function<void(TForm1&)>& request)
{
    TForm1 other{clock, dialogs};
    MemoryTransport port{clock};
    other.attachComPort(&port);
    other.ModelKase = link.ModelKase;
    other.FabrickiBroj = link.FabrickiBroj;
    other.frameSequence = link.frameSequence;
    request(other);
    // Anything but exactly one written frame gives an empty array, which matches no real frame.
    return port.written.size() == 1 ? port.written[0].bytes : QByteArray();
}

std::vector<MirrorRow> CheckTest::rowsOf(const ArticleMirror& m)
{
    std::vector<MirrorRow> rows;
    for (int i = 0; i < m.count(); ++i)
        rows.push_back(m.at(i));
    return rows;
}

std::vector<MirrorRow> CheckTest::savedRows()
{
    // Loading into a fresh mirror shows the file's content, not the rows in memory.
    ArticleMirror loaded;
    EXPECT_EQ(ArticleMirrorFile(dir.path()).load(loaded).ishod, ArticleMirrorFile::Ishod::Ucitano);
    return rowsOf(loaded);
}

void CheckTest::expectInformation(const QString& tekst)
{
    // The handler runs after this function has returned, so it holds tekst by value.
    service.expect(QStringLiteral("TDialog"), [this, tekst](ModalModel& m) {
        auto& box = static_cast<TDialog&>(m);
        EXPECT_EQ(box.Naslov.caption(), QStringLiteral("GRESKA"));
        EXPECT_EQ(box.tekst.text(), tekst);
        EXPECT_EQ(service.last().buttons, QStringList{QStringLiteral("OK")});
        box.BtnOK.click();
    });
}

} // namespace kasomir::test
