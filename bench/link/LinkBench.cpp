// The device link's own work per received reply and per built frame.

#include "bench/support/SilentDialogs.h"
#include "core/VirtualScheduler.h"
#include "device/link/MemoryTransport.h"
#include "device/link/TForm1.h"
#include "tests/support/TakingReplies.h"

#include <benchmark/benchmark.h>

namespace kasomir {
namespace {

// Although the constructor stands first, members are initialised in declaration order, so clock
// and dialogs are ready when link takes them. Both transports are attached for every benchmark.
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
    bench::SilentDialogs service;
    Dialogs dialogs{service, [] { return 1; }};
    TForm1 link;
    MemoryTransport com{clock};
    MemoryTransport tcp{clock};
    test::TakingReplies replies{link};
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
    // Set only here, where the reply comes in on tcp instead of com; the whole frame is still
    // handed over in a single arrive() call.
    b.link.konekcija = 1;
    for (auto _ : state)
        b.tcp.arrive(reply14);
}
BENCHMARK(TcpReplyByteByByte);

void PrinterSaleLine(benchmark::State& state)
{
    Bench b(4);
    // Filled once before the loop, so the timing covers building and sending the frame, not
    // preparing the line.
    racun line;
    line.sifraKasa = 12;
    line.barkod = QStringLiteral("8600123456789");
    line.kolicina = 1.5;
    line.cena = 120;
    line.naziv = QStringLiteral("Kafa espreso");
    for (auto _ : state) {
        b.link.ProdajaArt(line);
        // Drops the frame just sent; kept frames would pile up in memory over the run.
        b.com.written.clear();
    }
}
BENCHMARK(PrinterSaleLine);

void ArticleWrite(benchmark::State& state)
{
    // Article writes are timed on model 1, while the sale line above uses model 4.
    Bench b(1);
    for (auto _ : state) {
        b.link.UpisArtikla(7, QStringLiteral("Kafa espreso"), 120, 2, QStringLiteral("8600123456789"));
        b.com.written.clear();
    }
}
BENCHMARK(ArticleWrite);

} // namespace
} // namespace kasomir
