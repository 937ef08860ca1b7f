#include "device/link/EventGuard.h"

#include "core/SilentAbort.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <stdexcept>

namespace kasomir::test {
namespace {

// An error that ends an event goes to the handler and the events held back meanwhile still
// run; a silent abort ends its event only.
TEST(EventGuardTest, AnErrorEndsItsEventAndTheNextEventsRun)
{
    EventGuard guard;
    QStringList seen;
    guard.setErrorHandler([&](const std::exception& e) { seen << QStringLiteral("error: %1").arg(e.what()); });
    guard.run([&] {
        guard.run([&] { seen << QStringLiteral("held"); });
        guard.run([&] { silentAbort(); });
        guard.run([&] { seen << QStringLiteral("last"); });
        throw std::runtime_error("database is locked");
    });
    EXPECT_EQ(seen, (QStringList{"error: database is locked", "held", "last"}));
    EXPECT_FALSE(guard.busy());
}

} // namespace
} // namespace kasomir::test
