#pragma once

#include "sim/Simulator.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace kasomir {

// Serves a simulator on a pseudo-terminal: the slave side in raw mode, its name linked at a path
// of the caller's choice (so that a COM number of the program can point to it). The link is
// removed when the server goes.
class PtyServer : public QObject {
    Q_OBJECT
public:
    using Output = std::function<void(const QByteArray&)>;
    // Any peer on the line: attach gives it the function that writes to the line (an empty
    // one when the server goes), feed takes the bytes read from it.
    PtyServer(std::function<void(Output)> attach, std::function<void(QByteArrayView)> feed);
    explicit PtyServer(Simulator& simulator);
    ~PtyServer() override;

    // Opens the pseudo-terminal and links its slave at linkPath. Returns false with a message.
    bool open(const QString& linkPath, QString* error);
    QString slaveName() const { return slaveName_; }

private:
    void readMaster();

    std::function<void(Output)> attach_;
    std::function<void(QByteArrayView)> feed_;
    int master_ = -1;
    int slave_ = -1; // kept open so that the master never sees the line hang up between clients
    QString slaveName_;
    QString linkPath_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace kasomir
