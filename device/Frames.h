#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

namespace kasomir {

// The two frame kinds of the fiscal device wire.
//
// Binary frame (N data bytes, N + 12 bytes in all):
//   0 0xAA | 1 device type | 2 address | 3-5 factory number (packed BCD) | 6 sequence
//   7 command | 8 N | 9 .. 8+N data | 9+N CRC1 | 10+N CRC2 | 11+N 0x0D
// Text frame (N + 4 bytes): 0 0x5F | 1 command | 2 N | 3 .. 2+N data | 3+N 0x0D.

inline constexpr char kBinaryFrameStart = char(0xAA);
inline constexpr char kTextFrameStart = char(0x5F);
inline constexpr char kFrameEnd = char(0x0D);

// Whether a received byte can begin a frame of either kind.
inline bool isFrameStart(char byte) { return byte == kBinaryFrameStart || byte == kTextFrameStart; }

// No frame is longer than this: the frame buffers of the device link hold 251 bytes.
inline constexpr qsizetype kFrameBufferSize = 251;
inline constexpr qsizetype kMaxBinaryData = kFrameBufferSize - 12;
inline constexpr qsizetype kMaxTextData = kFrameBufferSize - 4;

// Bytes 1 and 2 of a binary frame.
struct FrameAddress {
    quint8 deviceType;
    quint8 address;
    friend bool operator==(const FrameAddress&, const FrameAddress&) = default;
};

// The address of a device model code: 4 -> (4, 0x01); 1 and 5 -> (1, 0x11); 2 and 3 -> (2, 0x11).
// Throws std::invalid_argument for any other code. The model-5 printer-mode exit carries device
// type 5: pass {5, 0x11} to binaryFrame directly.
FrameAddress frameAddress(int modelKase);

// A complete binary frame of exactly N + 12 bytes. The low byte of frameSequence is the sequence
// byte; fabrickiBroj is the factory number setting, packed by FabrickiBrojToBCD. Throws
// std::length_error when data is longer than kMaxBinaryData.
QByteArray binaryFrame(FrameAddress to, QStringView fabrickiBroj, qint32 frameSequence,
                       quint8 command, QByteArrayView data);

// A complete text frame of exactly N + 4 bytes. Throws std::length_error when data is longer
// than kMaxTextData.
QByteArray textFrame(quint8 command, QByteArrayView data);

// Sum modulo 256 and XOR of the bytes 0 .. n (of those the view holds).
quint8 CRC1(QByteArrayView frame, qsizetype n);
quint8 CRC2(QByteArrayView frame, qsizetype n);

// Highest index of a non-zero byte, -1 when every byte is 0. Of a zero-filled frame buffer it
// is the index of the closing 0x0D, so LastNonZeroIndex + 1 bytes are exactly the frame.
int LastNonZeroIndex(QByteArrayView frame);

enum class FrameStatus {
    Complete,   // a whole frame starts at byte 0 (bytes after it are not part of it)
    Incomplete, // the bytes so far are the beginning of a frame
    NotAFrame,  // wrong start byte, or the byte where the frame must end is not 0x0D
};

// A binary frame recognised at the start of received bytes. It views the caller's bytes, which
// must outlive it. The check bytes and the sequence are reported as received and not verified;
// checkBytesMatch() tells whether they agree with the frame. On a frame that is not complete
// every field reads as 0 or empty.
class ParsedBinaryFrame {
public:
    FrameStatus status() const { return m_status; }
    bool isComplete() const { return m_status == FrameStatus::Complete; }
    // N + 12 for a complete frame, else 0.
    qsizetype length() const { return m_frame.size(); }
    QByteArrayView bytes() const { return m_frame; }

    FrameAddress address() const { return {byteAt(1), byteAt(2)}; }
    QByteArrayView factoryNumber() const; // the 3 packed BCD bytes
    quint8 sequence() const { return byteAt(6); }
    quint8 command() const { return byteAt(7); }
    QByteArrayView data() const;
    quint8 crc1() const { return byteAt(length() - 3); }
    quint8 crc2() const { return byteAt(length() - 2); }
    bool checkBytesMatch() const;

private:
    friend ParsedBinaryFrame parseBinaryFrame(QByteArrayView);
    quint8 byteAt(qsizetype i) const;

    FrameStatus m_status = FrameStatus::Incomplete;
    QByteArrayView m_frame;
};

// A text frame recognised at the start of received bytes (same rules as ParsedBinaryFrame).
class ParsedTextFrame {
public:
    FrameStatus status() const { return m_status; }
    bool isComplete() const { return m_status == FrameStatus::Complete; }
    // N + 4 for a complete frame, else 0.
    qsizetype length() const { return m_frame.size(); }
    QByteArrayView bytes() const { return m_frame; }

    quint8 command() const;
    QByteArrayView data() const;

private:
    friend ParsedTextFrame parseTextFrame(QByteArrayView);

    FrameStatus m_status = FrameStatus::Incomplete;
    QByteArrayView m_frame;
};

// Recognise a frame at the start of the bytes received so far (e.g. {rxFrame, rxCount}). Never
// reads past received.size(): fewer bytes than the length byte promises are Incomplete.
ParsedBinaryFrame parseBinaryFrame(QByteArrayView received);
ParsedTextFrame parseTextFrame(QByteArrayView received);

} // namespace kasomir
