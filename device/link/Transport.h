#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <stdexcept>

namespace kasomir {

// A failure of a link to the fiscal device, with the text the user is shown.
class TransportError : public std::runtime_error {
public:
    explicit TransportError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// "Problem u otvaranju porta (win error code: N)" with the system's error number.
QString openErrorText(int errorNumber);
// "Problem u komunikaciji sa kasom (win error code: N)" with the system's error number.
QString writeErrorText(int errorNumber);

// A byte link to the fiscal device. Writes go out at once; received bytes are handed to
// the receiver on the GUI thread, in the pieces in which they arrived.
class Transport {
public:
    using Receiver = std::function<void(const QByteArray&)>;

    virtual ~Transport() = default;

    // Throws TransportError when the bytes cannot be written.
    virtual void write(QByteArrayView bytes) = 0;
    // Makes sure received bytes are being read; a link that reads by itself does nothing.
    virtual void ensureReader() = 0;

    void setReceiver(Receiver receiver) { receiver_ = std::move(receiver); }

protected:
    void deliver(const QByteArray& bytes)
    {
        if (receiver_)
            receiver_(bytes);
    }

private:
    Receiver receiver_;
};

} // namespace kasomir
