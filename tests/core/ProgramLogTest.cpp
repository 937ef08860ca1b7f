/*
 * Sends messages through Qt's logging with the program log installed and reads the file back.
 */
#include "core/ProgramLog.h"

#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kasomir;

TEST(ProgramLog, WarningsAreAppendedWithTheirTimeBesideTheSettings)
{
    QTemporaryDir dir;
    const QString log = QDir(dir.path()).filePath(QLatin1String(kProgramLogFileName));
    testfiles::writeFile(log, "earlier\n");
    installProgramLog(dir.path());
    qWarning("%s: step %d is damaged and passed over", "kasomir.journal", 1);
    qDebug("not for the log");
    // The handler belongs to the whole process. Null restores Qt's own, before the folder with the
    // log is deleted.
    qInstallMessageHandler(nullptr);
    const QList<QByteArray> lines = testfiles::readFile(log).split('\n');
    // The newline after the warning leaves an empty third piece; a logged debug message would make
    // it four.
    ASSERT_EQ(lines.size(), 3) << testfiles::readFile(log).toStdString();
    EXPECT_EQ(lines[0], "earlier");
    EXPECT_TRUE(lines[1].endsWith(" warning: kasomir.journal: step 1 is damaged and passed over")) << lines[1].toStdString();
    EXPECT_EQ(lines[1].indexOf(' '), 10) << "the date, then the time";
    EXPECT_TRUE(lines[2].isEmpty());
}
