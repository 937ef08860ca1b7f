/*
 * Routes Qt's messages to standard error and a log file. The file is opened before the handler is
 * installed, so the first message handled already finds it. Debug messages stay out of the file.
 */
#include "core/ProgramLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>

#include <cstdio>

namespace kasomir {

namespace {

// Guards logFile and keeps lines of different threads whole. It is not recursive: code that holds
// it must not log through Qt, or the handler would wait for its own thread.
QMutex logMutex;
QFile* logFile = nullptr;

const char* kindName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "error";
    case QtFatalMsg: return "fatal";
    }
    return "message";
}

void writeMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    const QByteArray line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8()
                            + ' ' + kindName(type) + ": " + message.toUtf8() + '\n';
    QMutexLocker lock(&logMutex);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    if (logFile && type != QtDebugMsg) {
        logFile->write(line);
        // Flushed per message, because Qt ends the program after a fatal one.
        logFile->flush();
    }
}

} // namespace

void installProgramLog(const QString& folder)
{
    {
        QMutexLocker lock(&logMutex);
        // Static, because logFile points to it after this function returns.
        static QFile file;
        file.setFileName(QDir(folder).filePath(QLatin1String(kProgramLogFileName)));
        logFile = file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text) ? &file : nullptr;
    }
    qInstallMessageHandler(writeMessage);
}

} // namespace kasomir
