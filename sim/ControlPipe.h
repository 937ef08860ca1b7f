#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace kasomir {

// A named pipe that takes commands, one per line, from whoever writes to it (for instance
// `echo card > PATH` from another terminal). The pipe is removed when the object goes.
class ControlPipe : public QObject {
    Q_OBJECT
public:
    explicit ControlPipe(std::function<void(const QString& line)> command);
    ~ControlPipe() override;

    // Creates the pipe at path (an earlier pipe there is replaced). Returns false with a message.
    bool open(const QString& path, QString* error);

private:
    void read();

    std::function<void(const QString&)> command_;
    QString path_;
    int fd_ = -1;
    QByteArray pending_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace kasomir
