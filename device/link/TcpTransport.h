#pragma once

#include "device/link/TClientHandleThread.h"
#include "device/link/Transport.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

namespace kasomir {

// The fiscal printer's TCP link: a client socket to the printer and its reader thread.
// Lives on the GUI thread; the reader's bytes are delivered there one at a time.
class TcpTransport : public Transport {
public:
    static constexpr quint16 PrinterPort = 1024;
    static constexpr int ConnectTimeoutMs = 3000;

    TcpTransport() = default;
    ~TcpTransport() override;
    TcpTransport(const TcpTransport&) = delete;
    TcpTransport& operator=(const TcpTransport&) = delete;

    // Connects (dropping an earlier connection) and starts the reader. Throws
    // TransportError when the address is unknown or the printer does not accept in time.
    void connectTo(const QString& host, quint16 port = PrinterPort, int timeoutMs = ConnectTimeoutMs);
    // Stops the reader and closes the connection.
    void disconnect();
    bool isConnected() const { return connected_; }
    bool readerRunning() const { return reader_ && reader_->isRunning(); }

    void write(QByteArrayView bytes) override;
    // Starts the reader again when the connection is up and the reader has ended.
    void ensureReader() override;

private:
    void startReader();

    QObject guiThread_; // the GUI-thread receiver of the reader's bytes
    int socket_ = -1;
    std::atomic<bool> connected_{false};
    std::unique_ptr<TClientHandleThread> reader_;
};

} // namespace kasomir
