// The device link's own work per received reply and per built frame.

#include "core/VirtualScheduler.h"
#include "device/link/MemoryTransport.h"
#include "device/link/TForm1.h"

#include <benchmark/benchmark.h>

namespace kasomir {
namespace {

class SilentDialogs : public DialogService {
public:
    void showModal(ModalModel&) override {}
    void message(const QString&) override {}
    void error(const QString&) override {}
    void information(const QString&, const QString&) override {}
    bool question(const QString&, const QString&) override { return false; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString existingFolder(const QString&, const QString&) override { return {}; }
    void beep() override {}
};

// Takes every complete reply, as a reply handler does.
class TakingReplies : public ReplyHandler {
public:
    explicit TakingReplies(TForm1& link) : link_(link) {}
    void ObradiOdgovorStampaca() override { serialReply(); }
    void serialReply() override
    {
        if (link_.binaryReplyComplete() || link_.textReplyComplete()) {
            link_.TimerKasa.setEnabled(false);
            link_.emptyRx();
        }
    }

private:
    TForm1& link_;
};

struct Bench {
    explicit Bench(int model) : link(clock, dialogs)
    {
        link.ModelKase = model;
        link.FabrickiBroj = QStringLiteral("123456");
        link.attachComPort(&com);
        link.attachClient(&tcp);
        link.replies = &replies;
    }
    VirtualScheduler clock;
    SilentDialogs service;
    Dialogs dialogs{service, [] { return 1; }};
    TForm1 link;
    MemoryTransport com{clock};
    MemoryTransport tcp{clock};
    TakingReplies replies{link};
};

const QByteArray reply14 = QByteArray::fromHex("aa0111123456211f02ff00aaaa0d");

void SerialReply(benchmark::State& state)
{
    Bench b(1);
    for (auto _ : state)
        b.com.arrive(reply14);
}
BENCHMARK(SerialReply);

void TcpReplyByteByByte(benchmark::State& state)
{
    Bench b(4);
    b.link.konekcija = 1;
    for (auto _ : state)
        b.tcp.arrive(reply14);
}
BENCHMARK(TcpReplyByteByByte);

void PrinterSaleLine(benchmark::State& state)
{
    Bench b(4);
    racun line;
    line.sifraKasa = 12;
    line.barkod = QStringLiteral("8600123456789");
    line.kolicina = 1.5;
    line.cena = 120;
    line.naziv = QStringLiteral("Kafa espreso");
    for (auto _ : state) {
        b.link.ProdajaArt(line);
        b.com.written.clear();
    }
}
BENCHMARK(PrinterSaleLine);

void ArticleWrite(benchmark::State& state)
{
    Bench b(1);
    for (auto _ : state) {
        b.link.UpisArtikla(7, QStringLiteral("Kafa espreso"), 120, 2, QStringLiteral("8600123456789"));
        b.com.written.clear();
    }
}
BENCHMARK(ArticleWrite);

} // namespace
} // namespace kasomir
