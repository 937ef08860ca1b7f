#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace kasomir {

// Turns SIGTERM and SIGINT (stop) and SIGUSR1 (toggle the paper) into calls on the event loop.
// One instance per process.
class SignalPipe : public QObject {
    Q_OBJECT
public:
    SignalPipe(std::function<void()> onStop, std::function<void()> onToggle);
    ~SignalPipe() override;

private:
    void dispatch();

    std::function<void()> onStop_;
    std::function<void()> onToggle_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace kasomir
