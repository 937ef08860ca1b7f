// The real reply handlers of every model, fed device answers damaged on their way (bytes
// changed, inserted, cut, lengths near their limits): every answer is taken or refused by the
// link's own rules, nothing crashes, trips a sanitizer or lets an exception escape.

#include "ReplyFixture.h"

#include "tests/fuzz/Mutator.h"

namespace kasomir::test {
namespace {

// The simulator's answers reach the link, now and then damaged.
class DamagingTransport : public SimTransport {
public:
    DamagingTransport(Simulator& device, Mutator& mutator) : SimTransport(device)
    {
        device.setOutput([this, &mutator](const QByteArray& bytes) {
            deliver(mutator.below(2) == 0 ? mutator.mutate(bytes) : bytes);
        });
    }
};

class ReplyFuzzTest : public ReplyTest {
protected:
    void connectDamaging(int model, Mutator& mutator)
    {
        port.reset();
        device = makeSimulator(model, clock, {}, false);
        port = std::make_unique<DamagingTransport>(*device, mutator);
        link.ModelKase = model;
        link.konekcija = 0;
        link.attachComPort(port.get());
    }
};

TEST_F(ReplyFuzzTest, DamagedAnswersAtStartUpAndSignOnOfEveryModel)
{
    service.answerUnexpected(ok());
    Mutator mutator(12);
    int rounds = 0;
    int requests = 0;
    int fiscalised = 0;
    for (const int model : {1, 2, 4, 5}) {
        SCOPED_TRACE(model);
        for (int round = 0; round < 250; ++round, ++rounds) {
            connectDamaging(model, mutator);
            link.emptyRx();
            PocetnaProvera();
            clock.advance(20000);
            mainMenuShown();
            clock.advance(20000);
            requests += int(writes().size());
            fiscalised += windows.kasaEnabled;
            windows.kasaEnabled = false;
            ASSERT_GE(link.rxCount, 0);
            ASSERT_LE(link.rxCount, RxFrameSize);
        }
    }
    EXPECT_EQ(rounds, 1000);
    // Both sides of the damage were met: checks that passed and checks that failed.
    EXPECT_GT(fiscalised, 0);
    EXPECT_LT(fiscalised, rounds);
    EXPECT_GT(requests, rounds) << "resends after damaged answers";
}

} // namespace
} // namespace kasomir::test
