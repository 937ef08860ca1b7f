#pragma once

#include "core/VirtualScheduler.h"
#include "device/check/ArticleCheck.h"
#include "device/link/MemoryTransport.h"
#include "device/link/TForm1.h"
#include "dialogs/Dialogs.h"
#include "tests/support/ScriptedDialogService.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kasomir::test {

// A binary frame from the hex of bytes 0 .. 8+N, with its check bytes and 0x0D.
inline QByteArray bin(const QByteArray& hexText)
{
    QByteArray frame = QByteArray::fromHex(QByteArray(hexText).replace(' ', ""));
    quint8 sum = 0;
    quint8 x = 0;
    for (const char c : frame) {
        sum = quint8(sum + quint8(c));
        x ^= quint8(c);
    }
    frame += char(sum);
    frame += char(x);
    frame += char(0x0D);
    return frame;
}

// The screens as the article check reaches them: every call is logged.
class Screens : public RestaurantScreenLink, public BillBookkeeping, public RetailStatusLine {
public:
    struct Partial : PartialBillLink {
        Partial(QStringList& log, QString name) : log_(log), name_(std::move(name)) {}
        void enableListsAndEntries() override { log_.append(name_ + QStringLiteral(".enable")); }
        QStringList& log_;
        QString name_;
    };

    QStringList log;
    Partial poArtiklima{log, QStringLiteral("poArtiklima")};
    Partial poTurama{log, QStringLiteral("poTurama")};

    void enableTablesAndEntry() override { log.append(QStringLiteral("restaurant.enable")); }
    void OsveziSto(qint32, bool, bool) override { log.append(QStringLiteral("OsveziSto")); }
    void PovuciStavku() override { log.append(QStringLiteral("PovuciStavku")); }
    void showStatus(const QString& text) override { log.append(QStringLiteral("status: ") + text); }
};

// A sale line of the retail screen or of a table bill.
inline racun saleLine(const QString& sifra, const QString& barkod, const QString& naziv, double cena, int poreskaGrupa)
{
    racun line;
    line.vrsta = 200;
    line.sifra = sifra;
    line.barkod = barkod;
    line.naziv = naziv;
    line.cena = cena;
    line.poreskaGrupa = poreskaGrupa;
    line.kolicina = 1;
    return line;
}

inline racun billRecord(int vrsta)
{
    racun r;
    r.vrsta = vrsta;
    r.operater = 1;
    r.datum = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    r.vreme = QDateTime(QDate(2025, 3, 5), QTime(14, 7));
    r.iznosPlacanja = 100;
    return r;
}

class CheckTest : public ::testing::Test {
protected:
    CheckTest();

    // The model and the retail (false) or restaurant (true) mode.
    void use(int model, bool restaurant = false);
    void fill(const std::vector<MirrorRow>& rows);
    // A mirror of n rows numbered 1..n.
    void fillNumbered(int n);
    // The frames written so far; forgets them.
    QList<QByteArray> takeSent();
    // The frame another link of the same settings writes for the request.
    QByteArray frameOf(const std::function<void(TForm1&)>& request);
    // The rows the mirror file holds.
    std::vector<MirrorRow> savedRows();
    static std::vector<MirrorRow> rowsOf(const ArticleMirror& mirror);
    void expectInformation(const QString& tekst);

    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    ScriptedDialogService service;
    TForm1* linkPtr = nullptr;
    Dialogs dialogs{service, [this] { return linkPtr ? linkPtr->ModelKase : 0; }};
    TForm1 link{clock, dialogs};
    MemoryTransport com{clock};
    Screens screens;
    StartWindowState start;
    ArticleMirror mirror;
    QTemporaryDir dir;
    ArticleCheck check{link, mirror, ArticleMirrorFile(dir.path())};
};

} // namespace kasomir::test
