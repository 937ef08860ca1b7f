#pragma once

#include <QThread>

#include <atomic>
#include <functional>

namespace kasomir {

// The reader of the fiscal printer's TCP link: waits for one byte at a time on the
// connected socket and hands each to the GUI thread through handOver. It touches nothing
// else. It stops when told to or when the connection ends (the read then returns).
class TClientHandleThread : public QThread {
public:
    TClientHandleThread(int socket, std::function<void(unsigned char)> handOver, std::function<void()> lost);

    // Asks the loop to end after the read in progress; closing the connection ends that read.
    void requestStop() { stop_ = true; }

protected:
    void run() override;

private:
    int socket_;
    std::function<void(unsigned char)> handOver_;
    std::function<void()> lost_;
    std::atomic<bool> stop_{false};
};

} // namespace kasomir
