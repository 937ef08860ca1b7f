#pragma once

#include "dialogs/DialogService.h"
#include "dialogs/ModalModel.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace kasomir::test {

// Ends a driver program with exit code 2 and the reason on stderr.
[[noreturn]] inline void fail(const QString& why)
{
    std::fprintf(stderr, "%s\n", why.toLocal8Bit().constData());
    std::exit(2);
}

// The dialog service of a driver program that must show nothing: any dialog ends it.
class NoDialogs : public DialogService {
public:
    void showModal(ModalModel& m) override { fail(QStringLiteral("window ") + m.windowName()); }
    void message(const QString& t) override { fail(t); }
    void error(const QString& t) override { fail(t); }
    void information(const QString&, const QString& t) override { fail(t); }
    bool question(const QString&, const QString& t) override { fail(t); }
    QString openFileName(const QString&, const QString&, const QString&) override { fail(QStringLiteral("file")); }
    QString saveFileName(const QString&, const QString&, const QString&) override { fail(QStringLiteral("file")); }
    QString existingFolder(const QString&, const QString&) override { fail(QStringLiteral("folder")); }
    void beep() override {}
};

// One line on stdout, at once.
inline void say(const char* text)
{
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace kasomir::test
