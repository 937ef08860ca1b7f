/*
 * Runs the link over real sockets and a pseudo-terminal instead of the recording transports. The
 * test plays the device at the far end: it reads the request's bytes, writes a reply and waits
 * until the link has passed it on. Delivery depends on a reader thread or on port events, so the
 * waits keep the event loop running and end on a condition. The failure cases check that a
 * refused, closed or missing connection is reported as an error.
 */
#include "LinkFixture.h"

#include "device/link/SerialTransport.h"
#include "device/link/TcpTransport.h"
#include "tests/support/ReadBytes.h"
#include "tests/support/Deadlines.h"

#include <QCoreApplication>
#include <QTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace kasomir::test {
namespace {

// Waits (on real I/O, not on time) for what a link's thread or port delivers.
bool deliveredWithin(const std::function<bool()>& done) { return QTest::qWaitFor(done, kEventDeadlineMs); }

// A listening socket on the loopback address with a port of the system's choice.
class LoopbackServer {
public:
    LoopbackServer()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing the address leaves the port at 0, which asks the system to pick a free one.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 1);
        // The chosen port can be read back only after bind; ntohs turns it from network into host
        // byte order.
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~LoopbackServer()
    {
        // closePeer sets the descriptor back to -1, so a peer that was already closed is not
        // closed a second time here.
        if (peer_ >= 0)
            ::close(peer_);
        ::close(fd_);
    }
    quint16 port() const { return port_; }
    int accept() { return peer_ = ::accept(fd_, nullptr, nullptr); }
    void closePeer()
    {
        ::close(peer_);
        peer_ = -1;
    }

private:
    int fd_ = -1;
    int peer_ = -1;
    quint16 port_ = 0;
};

class TransportTest : public LinkTest {};

TEST_F(TransportTest, TcpBytesComeThroughTheReaderThreadToTheGuiThread)
{
    LoopbackServer server;
    TcpTransport client;
    link.ModelKase = 4;
    link.konekcija = 1;
    link.attachClient(&client);

    client.connectTo(QStringLiteral("127.0.0.1"), server.port());
    // Accepting after connecting works on one thread because the system completes the connection
    // from the listen queue.
    const int peer = server.accept();
    ASSERT_GE(peer, 0);
    EXPECT_TRUE(client.isConnected());
    EXPECT_TRUE(client.readerRunning());

    ASSERT_TRUE(event([&] { link.Info(); }));
    EXPECT_EQ(readBytes(peer, 4), hex("5f20000d"));

    const QByteArray reply = hex("5f2003cc0102") + hex("0d");
    ASSERT_EQ(::write(peer, reply.constData(), size_t(reply.size())), reply.size());
    ASSERT_TRUE(deliveredWithin([&] { return !replies.taken.isEmpty(); }));
    EXPECT_EQ(replies.taken[0].entry, "printer");
    EXPECT_EQ(replies.taken[0].frame, reply);
    EXPECT_TRUE(replies.onGuiThread);

    // The printer going away ends the reader; writing then fails with the link's text.
    server.closePeer();
    // Waiting for the reader to end makes sure the link has noticed the closed peer before the
    // next request tries to write.
    ASSERT_TRUE(deliveredWithin([&] { return !client.readerRunning(); }));
    EXPECT_FALSE(client.isConnected());
    service.expectMessage();
    EXPECT_FALSE(event([&] { link.DatumVreme(); }));
    ASSERT_EQ(service.shown().size(), 1);
    EXPECT_EQ(service.last().window, "error");
    // Just the start of the text is compared, since the code behind it comes from the system.
    EXPECT_TRUE(service.last().text.startsWith("Problem u komunikaciji sa kasom (win error code: "));
}

TEST_F(TransportTest, TcpConnectionRefused)
{
    quint16 closedPort = 0;
    {
        // The block destroys the server, which leaves a port number on which nothing listens any
        // more.
        LoopbackServer gone;
        closedPort = gone.port();
    }
    TcpTransport client;
    EXPECT_THROW(client.connectTo(QStringLiteral("127.0.0.1"), closedPort), TransportError);
    EXPECT_FALSE(client.isConnected());
}

TEST_F(TransportTest, SerialPortBehindAnyComNumber)
{
    // The master end stands in for the device, and the link opens the slave end by its path. The
    // slave has to be granted and unlocked before it can be opened, and O_NOCTTY keeps it from
    // becoming the controlling terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    LinkSettings settings;
    settings.comPaths.insert(3, QString::fromLocal8Bit(::ptsname(master)));

    SerialTransport port;
    port.open(3, settings);
    ASSERT_TRUE(port.isOpen());
    link.ModelKase = 1;
    link.attachComPort(&port);

    ASSERT_TRUE(event([&] { link.CitanjeFM(); }));
    EXPECT_EQ(readBytes(master, 14).size(), 14);

    const QByteArray reply = hex("aa0111123456211f00ccdd0d");
    ASSERT_EQ(::write(master, reply.constData(), size_t(reply.size())), reply.size());
    ASSERT_TRUE(deliveredWithin([&] { return !replies.taken.isEmpty(); }));
    EXPECT_EQ(replies.taken[0].frame, reply);
    // Closed before the master, because closing the master first would hang up a port that is
    // still open.
    port.close();
    ::close(master);
}

TEST_F(TransportTest, SerialPortThatCannotBeOpened)
{
    SerialTransport port;
    LinkSettings settings;
    settings.comPaths.insert(2, QStringLiteral("/nonexistent/tty"));
    // Number 2 is mapped to a path that does not exist, while 9 has no entry at all; both have to
    // end in a TransportError.
    for (int com : {2, 9}) {
        try {
            port.open(com, settings);
            ADD_FAILURE() << "COM" << com << " opened";
        } catch (const TransportError& e) {
            EXPECT_TRUE(e.text().startsWith("Problem u otvaranju porta (win error code: ")) << e.text().toStdString();
        }
    }
    // Without an entry the number maps to the system's serial device one lower, so 1 gives ttyS0
    // and 8 gives ttyS7.
    EXPECT_EQ(settings.devicePath(1), "/dev/ttyS0");
    EXPECT_EQ(settings.devicePath(8), "/dev/ttyS7");
}

} // namespace
} // namespace kasomir::test
