/*
 * Counts writes and syncs to files under one folder by defining the C library names in the program
 * itself. The folder prefix and counters are plain globals shared by all these entry points, and
 * arm resets them together. The entry points forward by raw syscall because calling the library
 * name would come straight back here.
 */
#include "tests/device/books/WriteKiller.h"

#include <QFileInfo>

#include <csignal>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

namespace kasomir::test::writekiller {

namespace {

std::string folder;
int killAt = 0;
int count = 0;
int syncCount = 0;

bool inFolder(int fd)
{
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    // readlink adds no terminator, so n bounds the string; a failed lookup counts as outside the
    // folder.
    return n > 0 && std::string(target, size_t(n)).starts_with(folder);
}

ssize_t counted(int fd, const void* buffer, size_t length, off_t offset)
{
    // The counter rises before the comparison, so with killAt = 3 two writes reach the kernel, and
    // killAt = 0 never matches.
    if (!folder.empty() && inFolder(fd) && ++count == killAt)
        raise(SIGKILL);
    return syscall(SYS_pwrite64, fd, buffer, length, offset);
}

ssize_t countedWrite(int fd, const void* buffer, size_t length)
{
    if (!folder.empty() && inFolder(fd) && ++count == killAt)
        raise(SIGKILL);
    return syscall(SYS_write, fd, buffer, length);
}

int countedSync(int fd, long call)
{
    if (!folder.empty() && inFolder(fd))
        ++syncCount;
    return int(syscall(call, fd));
}

} // namespace

void arm(const QString& f, int n)
{
    // The folder must already exist, since canonicalFilePath returns an empty string otherwise.
    // The slash keeps /tmp/a from matching /tmp/ab.
    folder = QFileInfo(f).canonicalFilePath().toStdString() + '/';
    killAt = n;
    count = 0;
    syncCount = 0;
}

int writes() { return count; }
int syncs() { return syncCount; }

} // namespace kasomir::test::writekiller

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t length, off_t offset)
{
    return kasomir::test::writekiller::counted(fd, buffer, length, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* buffer, size_t length, off64_t offset)
{
    return kasomir::test::writekiller::counted(fd, buffer, length, offset);
}

extern "C" int fsync(int fd) { return kasomir::test::writekiller::countedSync(fd, SYS_fsync); }

extern "C" int fdatasync(int fd) { return kasomir::test::writekiller::countedSync(fd, SYS_fdatasync); }

extern "C" ssize_t write(int fd, const void* buffer, size_t length)
{
    return kasomir::test::writekiller::countedWrite(fd, buffer, length);
}
