/*
 * Reads commands from a named pipe through the Qt event loop. open() makes the pipe and its
 * notifier; read() then gathers bytes and hands complete lines to the callback.
 */
#include "sim/ControlPipe.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kasomir {

ControlPipe::ControlPipe(std::function<void(const QString&)> command) : command_(std::move(command)) {}

ControlPipe::~ControlPipe()
{
    // The notifier watches fd_, so it goes before the descriptor is closed.
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
    if (!path_.isEmpty())
        QFile::remove(path_);
}

bool ControlPipe::open(const QString& path, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat existing {};
    // lstat looks at a symbolic link itself, so a link is refused and its target left alone.
    if (::lstat(name.constData(), &existing) == 0) {
        if (!S_ISFIFO(existing.st_mode)) {
            *error = QStringLiteral("%1 exists and is not a named pipe").arg(path);
            return false;
        }
        ::unlink(name.constData());
    }
    if (::mkfifo(name.constData(), 0600) != 0) {
        *error = QStringLiteral("mkfifo %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Set once the pipe is ours: the destructor then removes it even if opening fails, but not a
    // foreign file refused above.
    path_ = path;
    // Opened for writing too, so that the pipe never reads as ended between two writers.
    fd_ = ::open(name.constData(), O_RDWR | O_NONBLOCK);
    if (fd_ < 0) {
        *error = QStringLiteral("open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &ControlPipe::read);
    return true;
}

void ControlPipe::read()
{
    char buffer[512];
    // Drains the pipe; being non-blocking, it ends the loop with -1 when empty.
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending_.append(buffer, n);
    }
    // A line without its newline waits in pending_ for the next read.
    for (qsizetype end; (end = pending_.indexOf('\n')) >= 0;) {
        const QString line = QString::fromUtf8(pending_.left(end)).trimmed();
        pending_.remove(0, end + 1);
        if (!line.isEmpty())
            command_(line);
    }
}

} // namespace kasomir
