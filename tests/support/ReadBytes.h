#pragma once

#include <QByteArray>
#include <QDateTime>

#include <poll.h>
#include <unistd.h>

namespace kasomir::test {

// Reads from a descriptor until count bytes have come, the peer has closed or the deadline
// has passed; returns what came.
inline QByteArray readBytes(int fd, qsizetype count, int deadlineMs = 10000)
{
    QByteArray bytes;
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + deadlineMs;
    while (bytes.size() < count) {
        const qint64 left = deadline - QDateTime::currentMSecsSinceEpoch();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, int(left)) <= 0)
            break;
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    return bytes;
}

} // namespace kasomir::test
