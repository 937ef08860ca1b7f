/*
 * Runs a serial port as a link: arrivals are read whole and delivered, while failures to open or
 * write become a TransportError. open closes an earlier port first, and write needs an open one.
 */
#include "device/link/SerialTransport.h"

#include <cerrno>

namespace kasomir {

SerialTransport::SerialTransport(int baudRate) : baudRate_(baudRate)
{
    QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] {
        const QByteArray bytes = port_.readAll();
        if (!bytes.isEmpty())
            deliver(bytes);
    });
}

void SerialTransport::open(int com, const LinkSettings& settings)
{
    close();
    const QString path = settings.devicePath(com);
    if (path.isEmpty())
        throw TransportError(openErrorText(ENOENT));
    port_.setPortName(path);
    port_.setReadBufferSize(InputBufferSize);
    // Cleared so that an old error number is not reported; if the failure sets none, EIO stands
    // in.
    errno = 0;
    if (!port_.open(QIODevice::ReadWrite))
        throw TransportError(openErrorText(errno != 0 ? errno : EIO));
    const bool configured = port_.setBaudRate(baudRate_) && port_.setDataBits(QSerialPort::Data8)
        && port_.setParity(QSerialPort::NoParity) && port_.setStopBits(QSerialPort::OneStop)
        && port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        // Read before the port is closed, because closing may change errno.
        const int code = errno != 0 ? errno : EIO;
        port_.close();
        throw TransportError(openErrorText(code));
    }
}

void SerialTransport::close()
{
    if (port_.isOpen())
        port_.close();
}

void SerialTransport::write(QByteArrayView bytes)
{
    if (!port_.isOpen())
        throw TransportError(writeErrorText(EBADF));
    errno = 0;
    // Taking fewer bytes than given counts as failure too, since part of a frame is no use to the
    // device.
    if (port_.write(bytes.data(), bytes.size()) != bytes.size())
        throw TransportError(writeErrorText(errno != 0 ? errno : EIO));
    port_.flush();
}

} // namespace kasomir
