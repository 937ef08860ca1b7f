#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kasomir::test {

// Collects what the program writes to its log (Qt's message handler) while it lives.
class LogCapture {
public:
    LogCapture() : previous_(qInstallMessageHandler(&LogCapture::handle)) { messages().clear(); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static QStringList& messages()
    {
        static QStringList list;
        return list;
    }
    static QString all() { return messages().join(u'\n'); }
    static bool contains(QLatin1StringView text) { return all().contains(text); }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text) { messages().append(text); }
    QtMessageHandler previous_;
};

} // namespace kasomir::test
