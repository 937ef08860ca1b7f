/*
 * Reads a socket byte by byte on its own thread, so both callbacks run there.
 */
#include "device/link/TClientHandleThread.h"

#include <cerrno>
#include <sys/socket.h>

namespace kasomir {

TClientHandleThread::TClientHandleThread(int socket, std::function<void(unsigned char)> handOver,
                                         std::function<void()> lost)
    : socket_(socket), handOver_(std::move(handOver)), lost_(std::move(lost))
{
}

void TClientHandleThread::run()
{
    while (!stop_) {
        unsigned char byte = 0;
        const ssize_t n = ::recv(socket_, &byte, 1, 0);
        if (n == 1) {
            handOver_(byte);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A closed connection or a read error is reported as lost, unless a stop was asked for.
        if (!stop_)
            lost_();
        return;
    }
}

} // namespace kasomir
