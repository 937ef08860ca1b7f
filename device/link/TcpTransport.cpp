/*
 * Keeps one TCP connection to the printer and a reader thread on the same socket. Connecting drops
 * the earlier link, tries each resolved address in turn and starts the reader only once a socket
 * is held. Bytes read are queued to the GUI thread and reach the receiver there, while writes go
 * out directly from the caller.
 */
#include "device/link/TcpTransport.h"

#include <QMetaObject>

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kasomir {

namespace {

// Connects a socket to the address within the time-out; returns 0 or the error number.
int connectWithin(int socket, const sockaddr* address, socklen_t length, int timeoutMs)
{
    // Non-blocking mode makes connect return at once, so that poll can bound the wait; the old
    // flags come back on success because write relies on a blocking socket.
    const int flags = ::fcntl(socket, F_GETFL, 0);
    ::fcntl(socket, F_SETFL, flags | O_NONBLOCK);
    int result = 0;
    if (::connect(socket, address, length) != 0) {
        if (errno != EINPROGRESS)
            return errno;
        pollfd p{socket, POLLOUT, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready == 0)
            return ETIMEDOUT;
        if (ready < 0)
            return errno;
        // A socket turns writable when the connection failed as well as when it succeeded; only
        // SO_ERROR tells which, with 0 for success.
        socklen_t size = sizeof result;
        ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &result, &size);
    }
    ::fcntl(socket, F_SETFL, flags);
    return result;
}

} // namespace

TcpTransport::~TcpTransport() { disconnect(); }

void TcpTransport::connectTo(const QString& host, quint16 port, int timeoutMs)
{
    disconnect();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray service = QByteArray::number(port);
    if (::getaddrinfo(host.toUtf8().constData(), service.constData(), &hints, &found) != 0 || !found)
        throw TransportError(openErrorText(EHOSTUNREACH));
    // Holds the failure of the last address tried. The time-out counts per address: two silent
    // ones at 3000 ms take about 6 seconds.
    int error = EHOSTUNREACH;
    for (addrinfo* a = found; a; a = a->ai_next) {
        const int s = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0) {
            error = errno;
            continue;
        }
        error = connectWithin(s, a->ai_addr, a->ai_addrlen, timeoutMs);
        if (error == 0) {
            socket_ = s;
            break;
        }
        ::close(s);
    }
    ::freeaddrinfo(found);
    if (socket_ < 0)
        throw TransportError(openErrorText(error));
    connected_ = true;
    startReader();
}

void TcpTransport::disconnect()
{
    if (reader_)
        reader_->requestStop();
    // The socket is shut down before the wait and closed only after it, so the reader never uses a
    // descriptor number the system may have given out again.
    if (socket_ >= 0)
        ::shutdown(socket_, SHUT_RDWR);
    if (reader_) {
        reader_->wait();
        reader_.reset();
    }
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
    connected_ = false;
}

void TcpTransport::write(QByteArrayView bytes)
{
    if (socket_ < 0 || !connected_)
        throw TransportError(writeErrorText(ENOTCONN));
    // One send may take only part: of 10 bytes with 4 taken, the next call offers 6 from offset 4.
    // MSG_NOSIGNAL turns a closed peer into an error instead of a signal that ends the process.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(socket_, bytes.data() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw TransportError(writeErrorText(errno));
        }
        done += n;
    }
}

void TcpTransport::ensureReader()
{
    if (connected_ && !readerRunning())
        startReader();
}

void TcpTransport::startReader()
{
    if (reader_)
        reader_->wait();
    reader_ = std::make_unique<TClientHandleThread>(
        socket_,
        [this](unsigned char byte) {
            QMetaObject::invokeMethod(&guiThread_, [this, byte] { deliver(QByteArray(1, char(byte))); },
                                      Qt::QueuedConnection);
        },
        [this] { connected_ = false; });
    reader_->start();
}

} // namespace kasomir
