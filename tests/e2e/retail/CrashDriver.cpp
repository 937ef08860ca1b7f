// Sells retail lines on a cash register and is then killed by the test that started it.
//
//   crash_driver mdb|dbf FOLDER MODEL CODE...
//
// The database in FOLDER must exist. The program opens the retail screen on the in-process
// simulator and enters the codes one by one; after each acknowledged line it prints
// "ACK <line>". The last code is sent to a device that no longer answers, so it stays in
// flight; "SENT" is printed and the program waits on its standard input. Any dialog, or a
// line that is not acknowledged, ends it with exit code 2 and the reason on stderr.

#include "tests/e2e/retail/RetailEngine.h"
#include "tests/support/NoDialogs.h"

#include <QCoreApplication>

#include <cstdio>

using namespace kasomir;
using kasomir::test::fail;
using kasomir::test::NoDialogs;
using kasomir::test::say;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5 || (args[1] != QLatin1String("mdb") && args[1] != QLatin1String("dbf")))
        fail(QStringLiteral("usage: crash_driver mdb|dbf FOLDER MODEL CODE..."));
    const DatabaseKind kind = args[1] == QLatin1String("dbf") ? DatabaseKind::Dbf : DatabaseKind::Mdb;

    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    NoDialogs service;
    e2e::RetailEngine e(clock, service, kind, args[2], args[3].toInt());
    e.open();
    const QStringList codes = args.mid(4);
    for (qsizetype i = 0; i + 1 < codes.size(); ++i) {
        e.enter(codes[i]);
        if (e.sales.SledeciRed != i + 2 || !e.form.edtUnos.enabled())
            fail(QStringLiteral("line %1 not acknowledged").arg(i + 1));
        say(QStringLiteral("ACK %1").arg(i + 1).toLatin1().constData());
    }
    e.device->faults().silentRequests = 1000;
    e.enter(codes.last());
    say("SENT");
    std::getchar();
    return 0;
}
