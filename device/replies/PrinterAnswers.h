#pragma once

#include "device/replies/ReplyFrames.h"

#include <QtEndian>

namespace kasomir::printer {

// Text answers: byte 1.
constexpr quint8 TextInfo = 0x20;
constexpr quint8 TextDateTime = 0x60;
constexpr quint8 TextTaxRates = 0x70;
constexpr quint8 TextArticle = 0x84;
constexpr quint8 TextOperator = 0x90;
constexpr quint8 TextRefused = 0xF5;

// Binary answers: byte 7 the class, 9 the result, 10 the printer's state, 11-14 the error
// mask, 15 the command answered, 21-24 the last fiscal receipt number (status answers).
constexpr quint8 FiscalMemoryClass = 0x21;
constexpr int Result = 9;
constexpr int PrinterState = 10;
constexpr int ErrorMask = 11;
constexpr int CommandAnswered = 15;
constexpr int ReceiptNumber = 21;
constexpr quint8 Executed = 0xFF;

// The commands whose answers go on with a job.
constexpr quint8 SignOnCommand = 0x01;
constexpr quint8 SaleCommand = 0x03;
constexpr quint8 VoidLineCommand = 0x04;
constexpr quint8 FreeTextLineCommand = 0x05;
constexpr quint8 FreeTextEndCommand = 0x06;
constexpr quint8 FreeTextBeginCommand = 0x07;
constexpr quint8 ReportCommand = 0x08;
constexpr quint8 PaymentCommand = 0x09;
constexpr quint8 EndCommand = 0x0B;
constexpr quint8 VoidReceiptCommand = 0x0C;
constexpr quint8 StatusCommand = 0x0D;
constexpr quint8 DrawerCommand = 0x15;

// A complete answer to one of the printer's commands (the status request included).
inline bool isCommandClass(const LinkState& link)
{
    if (!link.binaryReplyComplete())
        return false;
    const quint8 c = link.rxFrame[7];
    return c == 0x20 || c == 0x22 || c == 0x23 || c == 0x25;
}

inline quint32 receiptNumber(const LinkState& link) { return qFromLittleEndian<quint32>(link.rxFrame.data() + ReceiptNumber); }

} // namespace kasomir::printer
