/*
 * Opens a serial port on a pseudo-terminal and reads the line settings back, so the test needs no
 * real hardware. The same port number is opened once for each of the two baud rates and closed in
 * between.
 */
#include "device/link/SerialTransport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace kasomir::test {
namespace {

// The terminal's and the scanner's ports run at 9600 baud, the fiscal device's at 57600.
TEST(PeripheralPort, OpensAtItsBaudRate)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    LinkSettings settings;
    // Port number 4 is mapped to the slave side, which SerialTransport opens like any other
    // device.
    settings.comPaths.insert(4, QString::fromLocal8Bit(::ptsname(master)));

    for (const auto& [rate, speed] : {std::pair{SerialTransport::PeripheralBaudRate, speed_t(B9600)},
                                      std::pair{SerialTransport::BaudRate, speed_t(B57600)}}) {
        SerialTransport port(rate);
        port.open(4, settings);
        ASSERT_TRUE(port.isOpen());
        termios mode{};
        // Both ends of the pair share their settings, so the master shows what the port set on the
        // slave.
        ASSERT_EQ(::tcgetattr(master, &mode), 0);
        EXPECT_EQ(::cfgetospeed(&mode), speed) << rate;
        EXPECT_EQ(mode.c_cflag & CSIZE, tcflag_t(CS8));
        // No parity and one stop bit: neither flag may be set.
        EXPECT_EQ(mode.c_cflag & (PARENB | CSTOPB), tcflag_t(0));
        port.close();
    }
    ::close(master);
}

} // namespace
} // namespace kasomir::test
