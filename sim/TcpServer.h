#pragma once

#include "sim/Simulator.h"

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

namespace kasomir {

// Serves a simulator on 127.0.0.1:port, one client at a time: a second client is accepted and
// closed at once while the first is connected. A scripted disconnect closes the client.
class TcpServer : public QObject {
    Q_OBJECT
public:
    explicit TcpServer(Simulator& simulator);
    ~TcpServer() override;

    // Listens on the port (0: a free port). Returns false with a message.
    bool listen(int port, QString* error);
    int port() const { return port_; }

private:
    void acceptClient();
    void readClient();
    void closeClient();

    Simulator& simulator_;
    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
    std::unique_ptr<QSocketNotifier> listenNotifier_;
    QSocketNotifier* clientNotifier_ = nullptr; // a child; deleted later, it may be the signal's sender
};

} // namespace kasomir
