#pragma once

#include "tests/support/TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kasomir::test {

// Debian's python3 with its dbf module: an independent reader and writer of FoxPro tables.
// The interpreter that imports dbf, or empty when none is installed.
inline QString pythonWithDbf()
{
    static const QString found = [] {
        for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
            QProcess probe;
            probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import dbf")});
            if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                return candidate;
        }
        return QString();
    }();
    return found;
}

// Runs the script with the arguments and returns its standard output (UTF-8); a failing
// script fails the test with its error output.
inline QByteArray runPython(const char* script, const QStringList& args)
{
    QTemporaryDir dir;
    const QString scriptPath = dir.filePath(QStringLiteral("script.py"));
    testfiles::writeFile(scriptPath, script);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    p.setProcessEnvironment(env);
    p.start(pythonWithDbf(), QStringList{scriptPath} + args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

} // namespace kasomir::test
