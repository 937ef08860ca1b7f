/*
 * Puts two simulated devices, a card terminal and a scanner, on pseudo-terminals and turns typed
 * command lines into actions on them. Output of a device goes to its pseudo-terminal through a
 * callback set when it is served, and a command for a device that is not being served gets a
 * message instead of running.
 */
#include "sim/PeripheralServers.h"

#include <QRegularExpression>

namespace kasomir {

namespace {

// Returns null when the path cannot be opened, so the callers' null checks double as the success
// test.
std::unique_ptr<PtyServer> serve(std::function<void(PtyServer::Output)> attach,
                                 std::function<void(QByteArrayView)> feed, const QString& path, QString* error)
{
    auto pty = std::make_unique<PtyServer>(std::move(attach), std::move(feed));
    if (!pty->open(path, error))
        return nullptr;
    return pty;
}

} // namespace

PeripheralServers::PeripheralServers(Scheduler& scheduler, const TerminalOptions& terminal)
    : terminal_(scheduler, terminal), scanner_(scheduler), resultCode_(terminal.resultCode)
{
}

bool PeripheralServers::serveTerminal(const QString& path, QString* error)
{
    // The callbacks hold this, so the object must stay at its address while the pseudo-terminal
    // lives.
    terminalPty_ = serve([this](PtyServer::Output out) { terminal_.setOutput(std::move(out)); },
                         [this](QByteArrayView bytes) { terminal_.feed(bytes); }, path, error);
    return terminalPty_ != nullptr;
}

bool PeripheralServers::serveScanner(const QString& path, QString* error)
{
    // The scanner only sends.
    scannerPty_ = serve([this](PtyServer::Output out) { scanner_.setOutput(std::move(out)); }, [](QByteArrayView) {},
                        path, error);
    return scannerPty_ != nullptr;
}

QString PeripheralServers::command(const QString& line)
{
    // An empty line gives no words; value(0) then yields an empty verb, which ends in the
    // unknown-command message.
    const QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const QString verb = words.value(0);
    if (verb == QLatin1String("card") && words.size() <= 2) {
        if (!terminalPty_)
            return QStringLiteral("no card terminal is served (--terminal PATH)");
        // A plain card goes back to the code given at construction: after "card 051", "card" does
        // not repeat 051.
        const QByteArray code = words.size() == 2 ? words[1].toLatin1() : resultCode_;
        if (!QRegularExpression(QStringLiteral("^\\d{3}$")).match(QString::fromLatin1(code)).hasMatch())
            return QStringLiteral("card takes a result code of 3 digits");
        terminal_.options().resultCode = code;
        terminal_.startPayment();
        return {};
    }
    if (verb == QLatin1String("scan") && words.size() == 2) {
        if (!scannerPty_)
            return QStringLiteral("no scanner is served (--scanner PATH)");
        scanner_.scan(words[1].toLatin1());
        return {};
    }
    return QStringLiteral("unknown command \"%1\" (card [CODE], scan CODE)").arg(line);
}

} // namespace kasomir
