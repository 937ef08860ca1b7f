/*
 * Bridges a loopback TCP socket and a simulator from the Qt event loop. Bytes received from the
 * client are fed to the simulator, and its output callback writes answers to whichever client is
 * connected at that moment. listen() has to succeed first, since it installs the callbacks and the
 * notifier that lets clients in.
 */
#include "sim/TcpServer.h"

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kasomir {

TcpServer::TcpServer(Simulator& simulator) : simulator_(simulator) {}

TcpServer::~TcpServer()
{
    // The simulator may outlive this server, and both callbacks capture this, so they are cleared
    // before anything is torn down.
    simulator_.setOutput({});
    simulator_.setDisconnectHandler({});
    closeClient();
    listenNotifier_.reset();
    if (listener_ >= 0)
        ::close(listener_);
}

bool TcpServer::listen(int port, QString* error)
{
    auto fail = [&](const char* what) {
        *error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0)
        return fail("socket");
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return fail("bind");
    if (::listen(listener_, 1) != 0)
        return fail("listen");
    // Reads back the port actually bound: after listen(0) this is the free port the system picked.
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);

    simulator_.setOutput([this](const QByteArray& bytes) {
        // Answers that come due with no client connected are dropped.
        if (client_ >= 0)
            ::send(client_, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
    });
    simulator_.setDisconnectHandler([this] { closeClient(); });
    listenNotifier_ = std::make_unique<QSocketNotifier>(listener_, QSocketNotifier::Read);
    connect(listenNotifier_.get(), &QSocketNotifier::activated, this, &TcpServer::acceptClient);
    return true;
}

void TcpServer::acceptClient()
{
    const int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0)
        return;
    if (client_ >= 0) {
        ::close(fd);
        return;
    }
    client_ = fd;
    clientNotifier_ = new QSocketNotifier(client_, QSocketNotifier::Read, this);
    connect(clientNotifier_, &QSocketNotifier::activated, this, &TcpServer::readClient);
}

void TcpServer::readClient()
{
    char buffer[512];
    const ssize_t n = ::recv(client_, buffer, sizeof buffer, 0);
    // Zero means the peer closed the connection, a negative value an error; both free the place
    // for the next client.
    if (n <= 0) {
        closeClient();
        return;
    }
    simulator_.feed(QByteArrayView(buffer, n));
}

void TcpServer::closeClient()
{
    if (clientNotifier_) {
        // The notifier must stop watching before its descriptor is closed, as the number can be
        // reused by the next accept.
        clientNotifier_->setEnabled(false);
        clientNotifier_->deleteLater();
        clientNotifier_ = nullptr;
    }
    if (client_ >= 0)
        ::close(client_);
    client_ = -1;
}

} // namespace kasomir
