/*
 * Joins a pseudo-terminal to a peer that is given as two callbacks. Bytes a client writes to the
 * slave wake the notifier on the master, and readMaster hands them to feed_; the peer answers
 * through the function passed to attach_, which writes to the master. Nothing flows until open has
 * succeeded, and the destructor takes its steps back.
 */
#include "sim/PtyServer.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace kasomir {

PtyServer::PtyServer(std::function<void(Output)> attach, std::function<void(QByteArrayView)> feed)
    : attach_(std::move(attach)), feed_(std::move(feed))
{
}

// The simulator is held by reference and called once more from the destructor, so it must outlive
// the server.
PtyServer::PtyServer(Simulator& simulator)
    : PtyServer([&simulator](Output output) { simulator.setOutput(std::move(output)); },
                [&simulator](QByteArrayView bytes) { simulator.feed(bytes); })
{
}

PtyServer::~PtyServer()
{
    // The peer holds a function that captures this and writes to master_, so it is taken back
    // before the descriptors close.
    attach_({});
    notifier_.reset();
    if (!linkPath_.isEmpty() && QFileInfo(linkPath_).isSymLink())
        QFile::remove(linkPath_);
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

bool PtyServer::open(const QString& linkPath, QString* error)
{
    auto fail = [&](const QString& what) {
        *error = QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0)
        return fail(QStringLiteral("posix_openpt"));
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        return fail(QStringLiteral("grantpt/unlockpt"));
    slaveName_ = QString::fromLocal8Bit(::ptsname(master_));
    slave_ = ::open(slaveName_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (slave_ < 0)
        return fail(QStringLiteral("open %1").arg(slaveName_));
    termios raw{};
    if (::tcgetattr(slave_, &raw) != 0)
        return fail(QStringLiteral("tcgetattr"));
    ::cfmakeraw(&raw);
    if (::tcsetattr(slave_, TCSANOW, &raw) != 0)
        return fail(QStringLiteral("tcsetattr"));
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

    const QFileInfo existing(linkPath);
    // Tested before exists(), which follows the link and is false for one whose target has gone;
    // such a leftover link is replaced, while a real file is kept and reported.
    if (existing.isSymLink())
        QFile::remove(linkPath);
    else if (existing.exists()) {
        *error = QStringLiteral("%1 exists and is not a link").arg(linkPath);
        return false;
    }
    if (::symlink(slaveName_.toLocal8Bit().constData(), linkPath.toLocal8Bit().constData()) != 0)
        return fail(QStringLiteral("symlink %1").arg(linkPath));
    linkPath_ = linkPath;

    attach_([this](const QByteArray& bytes) {
        qsizetype written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.constData() + written, size_t(bytes.size() - written));
            if (n <= 0)
                return; // nobody reads the line: the bytes are lost, as on a cable without a peer
            written += n;
        }
    });
    notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &PtyServer::readMaster);
    return true;
}

void PtyServer::readMaster()
{
    char buffer[512];
    // The master is non-blocking, so the loop empties it and ends when read has nothing more to
    // give.
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0)
            return;
        feed_(QByteArrayView(buffer, n));
    }
}

} // namespace kasomir
