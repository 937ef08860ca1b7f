// Sends the bill of table 3 on a device model and is then killed by the test that started it.
//
//   table_crash_driver mdb|dbf FOLDER MODEL
//
// The restaurant database in FOLDER must exist. The program opens the restaurant screen on the
// in-process simulator and pays the table in cash; the device answers the bill's steps up to
// the second sale line and then no longer answers, so the third stays in flight. "SENT" is
// printed once it has gone and the program waits on its standard input. Any dialog ends it with
// exit code 2 and the reason on stderr.

#include "tests/e2e/restoran/RestoranEngine.h"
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
    if (args.size() != 4 || (args[1] != QLatin1String("mdb") && args[1] != QLatin1String("dbf")))
        fail(QStringLiteral("usage: table_crash_driver mdb|dbf FOLDER MODEL"));
    const DatabaseKind kind = args[1] == QLatin1String("dbf") ? DatabaseKind::Dbf : DatabaseKind::Mdb;

    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    NoDialogs service;
    e2e::RestoranEngine e(clock, service, kind, args[2], args[3].toInt());
    e.open();
    int lines = 0;
    e.wire->beforeDevice = [&](const QByteArray& frame) {
        const quint8 sale = e.link.ModelKase == 1 ? 0x0B : e.link.ModelKase == 5 ? 0x05 : 0x03;
        if (frame.size() > 7 && quint8(frame[0]) == 0xAA && quint8(frame[7]) == sale && ++lines == 3) {
            e.device->faults().silentRequests = 1000;
            say("SENT");
        }
    };
    e.type(QStringLiteral("1000"));
    e.screen.keyDown(RestoranKey::KeypadPlus);
    e.screen.keyUp(RestoranKey::KeypadPlus);
    e.screen.keyDown(RestoranKey::Enter);
    // Less than the reply time-out: the step in flight is not yet resent.
    e.settle(TForm1::ReplyTimeoutMs - 500);
    if (lines < 3)
        fail(QStringLiteral("the third line was not sent"));
    std::getchar();
    return 0;
}
