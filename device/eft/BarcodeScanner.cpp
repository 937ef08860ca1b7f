#include "device/eft/BarcodeScanner.h"

#include "core/SilentAbort.h"

namespace kasomir {

namespace {

bool endsCode(quint8 byte) { return byte == '\r' || byte == '\n'; }

} // namespace

void BarcodeScanner::attachBCComPort(Transport* port)
{
    if (port)
        port->setReceiver([this](const QByteArray& bytes) { BCComPortRxChar(bytes); });
}

void BarcodeScanner::emptyBuffer()
{
    barcodeBuffer.fill(0);
    barcodeCount = 0;
}

void BarcodeScanner::BCComPortRxChar(const QByteArray& bytes)
{
    // Byte by byte, so that two codes in one arrival stay two codes.
    for (const char c : bytes) {
        const quint8 byte = quint8(c);
        if (skipping_) {
            skipping_ = !endsCode(byte);
            continue;
        }
        if (barcodeCount == BufferSize) {
            // No code is this long: it is dropped whole, up to its end.
            emptyBuffer();
            skipping_ = !endsCode(byte);
            continue;
        }
        barcodeBuffer[size_t(barcodeCount++)] = byte;
        if (barcodeCount >= 3 && endsCode(byte)) {
            QString code;
            for (int i = 0; i < barcodeCount; ++i)
                if (barcodeBuffer[size_t(i)] >= '0' && barcodeBuffer[size_t(i)] <= '9')
                    code += QChar(barcodeBuffer[size_t(i)]);
            emptyBuffer();
            if (!code.isEmpty())
                deliver(code);
        }
    }
}

void BarcodeScanner::deliver(const QString& code)
{
    // Each field that waits gets the code, whatever another one does with it.
    if (targets.retail && targets.retail->edtUnosFocused())
        runEvent([&] { targets.retail->enterCode(code); });
    if (targets.order && targets.order->isShowing())
        runEvent([&] { targets.order->enterCode(code); });
    if (targets.catalogue && targets.catalogue->isShowing()) {
        runEvent([&] {
            if (targets.catalogue->edtTraziBarkodFocused())
                targets.catalogue->setSearchBarcode(code);
            else
                targets.catalogue->setArticleBarcode(code);
        });
    }
}

} // namespace kasomir
