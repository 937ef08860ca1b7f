#include "LinkFixture.h"

#include "device/Barcodes.h"
#include "sim/SimulatorFactory.h"
#include "tests/support/SimTransport.h"

#include <memory>

namespace kasomir::test {
namespace {

constexpr int kArticle = 7;
const QString kBarcode = QStringLiteral("8600123456789");

// The device link talking to the simulator of its model on the shared virtual clock. The
// fake reply handlers take every complete reply and, as the real ones do, move the sequence
// byte on by 2 for each one they accept (the Mirast device's text replies leave it).
class LinkSimTest : public LinkTest {
protected:
    void connect(int model, bool textFirmware = false)
    {
        link.ModelKase = model;
        // A second device replaces the first: the wire to the first goes before it does.
        link.attachComPort(nullptr);
        wire.reset();
        device = makeSimulator(model, clock, SimOptions{}, textFirmware);
        device->setTrace([this](TraceDirection direction, const QByteArray& frame, const QString&) {
            if (direction == TraceDirection::Out)
                answers.append(frame);
        });
        wire = std::make_unique<SimTransport>(*device);
        link.attachComPort(wire.get());
        link.billSending = 1; // as the sales screen sets it while it is open
        replies.whileHandling = [this] {
            if (replies.taken.last().frame.startsWith(char(0xAA)) || link.ModelKase == 4)
                link.frameSequence += 2;
        };
        SimArticle milk;
        milk.name = QByteArrayLiteral("MLEKO");
        milk.price = 12000;
        milk.taxGroup = 1;
        milk.barcode = BarkodToBCD(kBarcode);
        device->state().articles[kArticle] = milk;
    }

    // Runs one step as a window's event does and lets the device answer.
    void step(const std::function<void()>& send)
    {
        ASSERT_TRUE(event(send));
        clock.advance(500);
    }

    // The retail bill's lines: opening, sale of 2, void of 1, cash payment of what is due.
    racun opening() const
    {
        racun r;
        r.vrsta = 100;
        r.operater = 1;
        r.datum = r.vreme = clock.currentDateTime();
        return r;
    }
    static racun line(double kolicina)
    {
        racun r;
        r.vrsta = 200;
        r.storno = kolicina < 0 ? 1 : 0;
        r.sifraKasa = kArticle;
        r.sifra = QStringLiteral("101");
        r.barkod = kBarcode;
        r.kolicina = kolicina;
        r.cena = 120;
        r.naziv = QStringLiteral("MLEKO");
        r.poreskaGrupa = 1;
        return r;
    }
    static racun payment(double amount)
    {
        racun r;
        r.vrsta = 300;
        r.nacinPlacanja = 0;
        r.iznosPlacanja = amount;
        return r;
    }

    // Whether the reply acknowledges the step as done, by the model's reply layout.
    bool accepted(const QByteArray& reply) const
    {
        const auto b = [&](int i) { return quint8(reply.at(i)); };
        switch (link.ModelKase) {
        case 1:
        case 5: return b(7) == 0x1C || (b(7) == 0x1F && b(9) != 0xFF);
        case 2:
        case 3: return b(7) == 0x20 && b(9) == 0xFF;
        default: return (b(7) == 0x20 || b(7) == 0x22) && b(9) == 0xFF;
        }
    }

    QList<QByteArray> takenFrames() const
    {
        QList<QByteArray> out;
        for (const auto& t : replies.taken)
            out.append(t.frame);
        return out;
    }

    // The opening and the sale of 2 of a bill, each answered.
    void openAndSell()
    {
        racun o = opening();
        step([&] { link.Prijava(o); });
        racun sale = line(2);
        step([&] { link.ProdajaArt(sale); });
        ASSERT_EQ(replies.taken.size(), 2);
    }

    std::unique_ptr<Simulator> device;
    std::unique_ptr<SimTransport> wire;
    QList<QByteArray> answers; // every frame the device sent
};

TEST_F(LinkSimTest, StartupRequestOfEveryModelReachesTheDeviceAndItsWholeReplyTheHandler)
{
    struct Case {
        const char* name;
        int model;
        bool textFirmware;
        std::function<void(TForm1&)> request;
        QByteArray lastRequest;
        quint8 kind;    // first byte of the reply
        quint8 command; // its command byte
    };
    const Case cases[] = {
        {"Lumar", 1, false, [](TForm1& l) { l.CitanjeFM(); }, {}, 0xAA, 0x7F},
        {"Zenro", 5, false, [](TForm1& l) { l.CitanjeFM(); }, {}, 0xAA, 0x7F},
        {"printer", 4, false, [](TForm1& l) { l.Info(); }, hex("5f20000d"), 0x5F, 0x20},
        {"Mirast, code 2", 2, false, [](TForm1& l) { l.PrijavaOperatera(1); }, {}, 0xAA, 0x20},
        {"Mirast, code 3", 3, false, [](TForm1& l) { l.PrijavaOperatera(1); }, {}, 0xAA, 0x20},
        {"Mirast, text firmware", 2, true, [](TForm1& l) { l.PrijavaOperatera(1); }, hex("5f000202110d"), 0x5F, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        replies.taken.clear();
        answers.clear();
        connect(c.model, c.textFirmware);
        windows.start.startupCheck = 1;
        windows.start.linkPhase = c.model == 2 || c.model == 3 ? QStringLiteral("PRIJAVASTART") : QString();
        ASSERT_TRUE(event([&] { c.request(link); }));
        // The text firmware hears nothing of the binary sign-on: the time-out falls back to text.
        clock.advance(c.textFirmware ? TForm1::ReplyTimeoutMs + 500 : 500);

        ASSERT_EQ(wire->writes.size(), c.textFirmware ? 2 : 1);
        if (!c.lastRequest.isEmpty()) {
            EXPECT_EQ(wire->writes.last(), c.lastRequest);
        }
        EXPECT_EQ(device->executedRequests(), 1);
        ASSERT_EQ(replies.taken.size(), 1);
        EXPECT_EQ(takenFrames(), answers) << "the reply the device sent, whole";
        const QByteArray reply = replies.taken[0].frame;
        EXPECT_EQ(quint8(reply.at(0)), c.kind);
        EXPECT_EQ(quint8(reply.at(c.kind == 0xAA ? 7 : 1)), c.command);
        if (c.command == 0x7F) {
            EXPECT_NE(reply.mid(20, 18), QByteArray(18, char(0xFF))) << "a fiscalised device";
        }
        if (c.model == 4) {
            EXPECT_EQ(quint8(reply.at(79)), 0xCC) << "a fiscalised printer";
        }
        if (c.kind == 0xAA && c.command == 0x20) {
            EXPECT_EQ(quint8(reply.at(9)), 0xFF) << "the sign-on accepted";
        }
        EXPECT_EQ(link.rxCount, 0);
    }
}

TEST_F(LinkSimTest, EveryStepOfARetailBillIsAcceptedAndClosesTheReceipt)
{
    for (const int model : {1, 5, 2, 3, 4}) {
        SCOPED_TRACE(model);
        replies.taken.clear();
        connect(model);
        const bool endCommand = model != 1 && model != 5;

        racun o = opening();
        racun sale = line(2);
        racun voided = line(-1);
        racun paid = payment(120);
        step([&] { link.Prijava(o); });
        step([&] { link.ProdajaArt(sale); });
        step([&] { link.ProdajaArt(voided); });
        step([&] { link.Placanje(paid); });
        if (endCommand)
            step([&] { link.KrajRacuna(); });

        const int steps = endCommand ? 5 : 4;
        EXPECT_EQ(wire->writes.size(), steps) << "each step sent once";
        EXPECT_EQ(device->executedRequests(), steps);
        // The printer reports its state after the end of receipt as one more answer.
        ASSERT_EQ(replies.taken.size(), model == 4 ? steps + 1 : steps);
        for (int i = 0; i < steps; ++i)
            EXPECT_TRUE(accepted(replies.taken[i].frame)) << "step " << i << ": "
                                                          << replies.taken[i].frame.toHex(' ').toStdString();
        if (model == 1 || model == 5) {
            EXPECT_EQ(quint8(replies.taken.last().frame.at(7)), 0x1C) << "the completing payment closes";
        }
        EXPECT_FALSE(device->state().receipt.has_value());
        EXPECT_EQ(device->state().lastReceiptNumber, 1u);
        EXPECT_FALSE(link.TimerKasa.enabled());
    }
}

// The device did not hear the step, or executed it and its answer was lost: either way the
// time-out resends the same frame, and the device sells the line once.
TEST_F(LinkSimTest, AStepResentByTheTimeOutIsExecutedOnce)
{
    struct Case {
        const char* fault;
        int FaultScript::*count;
        int executedBeforeResend;
    };
    for (const Case c : {Case{"not heard", &FaultScript::silentRequests, 2},
                         Case{"answer lost", &FaultScript::lostAnswers, 3}}) {
        for (const int model : {1, 5, 2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << c.fault << ", model " << model);
            replies.taken.clear();
            connect(model);
            openAndSell();
            device->faults().*c.count = 1;
            racun more = line(1);
            step([&] { link.ProdajaArt(more); });
            EXPECT_EQ(replies.taken.size(), 2);
            EXPECT_EQ(device->executedRequests(), c.executedBeforeResend);

            clock.advance(TForm1::ReplyTimeoutMs);
            ASSERT_EQ(wire->writes.size(), 4);
            EXPECT_EQ(wire->writes[3], wire->writes[2]) << "the same frame again";
            ASSERT_EQ(replies.taken.size(), 3);
            EXPECT_TRUE(accepted(replies.taken[2].frame));
            EXPECT_EQ(device->executedRequests(), 3);
            ASSERT_TRUE(device->state().receipt.has_value());
            EXPECT_EQ(device->state().receipt->lines.size(), 2);
            EXPECT_EQ(device->state().receipt->soldQuantity(kArticle), 3000);
            EXPECT_FALSE(link.TimerKasa.enabled());
        }
    }
}

} // namespace
} // namespace kasomir::test
