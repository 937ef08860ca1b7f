/*
 * Command-line front end that checks its arguments, hands them to createDatabase and turns the
 * outcome into an exit code: 0 for success, 1 for a DataError, 2 for wrong usage.
 */
#include "data/DataError.h"
#include "tools/InitDb.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

// kasomir-initdb [--demo] KIND FOLDER: creates the store's empty database (KIND mdb or dbf).
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Taking the flag out wherever it stands leaves just KIND and FOLDER to count.
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    QTextStream err(stderr);
    const QString kind = args.value(0).toLower();
    if (args.size() != 2 || (kind != u"mdb" && kind != u"dbf")) {
        err << "usage: kasomir-initdb [--demo] mdb|dbf FOLDER\n";
        return 2;
    }
    try {
        kasomir::createDatabase(kind == u"dbf" ? kasomir::DatabaseKind::Dbf : kasomir::DatabaseKind::Mdb, args[1], demo);
    } catch (const kasomir::DataError& e) {
        err << e.message() << '\n';
        return 1;
    }
    return 0;
}
