// Merges table 3 onto table 5 and back, over and over, until the test that started it kills it.
//
//   merge_crash_driver mdb|dbf FOLDER
//
// The restaurant database in FOLDER must exist (table 3 of waiter 2 with four order lines).
// Before each merge the receiving table is taken by waiter 2, as "OTVORI STO" does; "MERGED" is
// printed after each. Any dialog ends the program with exit code 2 and the reason on stderr.

#include "data/Database.h"
#include "frontoffice/rastavljanje/TfrmSpajanje.h"
#include "tests/e2e/restoran/RestoranEngine.h"
#include "tests/support/NoDialogs.h"

#include <QCoreApplication>

using namespace kasomir;
using kasomir::test::fail;
using kasomir::test::say;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != QLatin1String("mdb") && args[1] != QLatin1String("dbf")))
        fail(QStringLiteral("usage: merge_crash_driver mdb|dbf FOLDER"));
    const DatabaseKind kind = args[1] == QLatin1String("dbf") ? DatabaseKind::Dbf : DatabaseKind::Mdb;

    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    kasomir::test::NoDialogs service;
    e2e::RestoranEngine e(clock, service, kind, args[2], 1);
    TfrmSpajanje spajanje(SpajanjeContext{e.dm, e.link, e.front, e.screen});
    e.open();
    for (int sa = 3, na = 5;; std::swap(sa, na)) {
        kasomir::Query& q = e.dm.Query;
        q.setSql(QStringLiteral("UPDATE STOLOVI SET SIFKONOB=2 WHERE BRSTOLA=:broj"));
        q.setParam(QStringLiteral("broj"), na);
        q.execSql();
        spajanje.edtSto1.setText(QString::number(sa));
        spajanje.edtSto2.setText(QString::number(na));
        spajanje.SpojiStolove();
        say("MERGED");
    }
}
