/*
 * Builds and recognises the two frame layouts exchanged with the fiscal device. The builders
 * append header, data and end byte to a new array, and a binary frame also gets two check bytes
 * computed over everything before them. Both parse functions go through frameExtent, which works
 * out the frame's size from its start, length and end bytes, and they keep a view of just that
 * many bytes. The accessors then read fixed offsets in the view, which stays empty unless the
 * status is Complete.
 */
#include "Frames.h"

#include "Encodings.h"

#include <stdexcept>
#include <string>

namespace kasomir {

namespace {

// Plain char may be signed, so without the cast a length byte of 200 could read as -56.
quint8 byteOf(QByteArrayView bytes, qsizetype i)
{
    return static_cast<quint8>(bytes[i]);
}

// Where a frame of the given envelope ends, or why it cannot be taken yet.
FrameStatus frameExtent(QByteArrayView received, char start, qsizetype lengthAt,
                        qsizetype overhead, qsizetype& length)
{
    length = 0;
    if (received.isEmpty())
        return FrameStatus::Incomplete;
    if (received[0] != start)
        return FrameStatus::NotAFrame;
    // The length byte must have arrived before it is read: a binary frame needs at least 9 bytes
    // here, a text frame 3.
    if (received.size() <= lengthAt)
        return FrameStatus::Incomplete;
    // A binary length byte of 5 gives 5 + 12 = 17, so byte 16 must be the end byte; anything after
    // it is ignored.
    const qsizetype total = byteOf(received, lengthAt) + overhead;
    if (received.size() < total)
        return FrameStatus::Incomplete;
    if (received[total - 1] != kFrameEnd)
        return FrameStatus::NotAFrame;
    length = total;
    return FrameStatus::Complete;
}

} // namespace

FrameAddress frameAddress(int modelKase)
{
    switch (modelKase) {
    case 4:
        return {4, 0x01};
    case 1:
    case 5:
        return {1, 0x11};
    case 2:
    case 3:
        return {2, 0x11};
    }
    throw std::invalid_argument("unknown device model code " + std::to_string(modelKase));
}

QByteArray binaryFrame(FrameAddress to, QStringView fabrickiBroj, qint32 frameSequence,
                       quint8 command, QByteArrayView data)
{
    if (data.size() > kMaxBinaryData)
        throw std::length_error("binary frame data of " + std::to_string(data.size())
                                + " bytes exceeds " + std::to_string(kMaxBinaryData));
    QByteArray frame;
    frame.reserve(data.size() + 12);
    frame.append(kBinaryFrameStart);
    frame.append(static_cast<char>(to.deviceType));
    frame.append(static_cast<char>(to.address));
    frame.append(FabrickiBrojToBCD(fabrickiBroj));
    frame.append(static_cast<char>(frameSequence & 0xFF));
    frame.append(static_cast<char>(command));
    frame.append(static_cast<char>(data.size()));
    frame.append(data);
    // Fixed before either check byte is appended, so CRC2 does not cover CRC1. With 2 data bytes
    // the frame holds 11 bytes here and both run over bytes 0 to 10.
    const qsizetype last = frame.size() - 1;
    frame.append(static_cast<char>(CRC1(frame, last)));
    frame.append(static_cast<char>(CRC2(frame, last)));
    frame.append(kFrameEnd);
    return frame;
}

QByteArray textFrame(quint8 command, QByteArrayView data)
{
    if (data.size() > kMaxTextData)
        throw std::length_error("text frame data of " + std::to_string(data.size())
                                + " bytes exceeds " + std::to_string(kMaxTextData));
    QByteArray frame;
    frame.reserve(data.size() + 4);
    frame.append(kTextFrameStart);
    frame.append(static_cast<char>(command));
    frame.append(static_cast<char>(data.size()));
    frame.append(data);
    frame.append(kFrameEnd);
    return frame;
}

quint8 CRC1(QByteArrayView frame, qsizetype n)
{
    quint8 sum = 0;
    for (qsizetype i = 0; i <= n && i < frame.size(); ++i)
        sum = static_cast<quint8>(sum + byteOf(frame, i));
    return sum;
}

quint8 CRC2(QByteArrayView frame, qsizetype n)
{
    quint8 x = 0;
    for (qsizetype i = 0; i <= n && i < frame.size(); ++i)
        x ^= byteOf(frame, i);
    return x;
}

int LastNonZeroIndex(QByteArrayView frame)
{
    for (qsizetype i = frame.size() - 1; i >= 0; --i)
        if (frame[i] != 0)
            return static_cast<int>(i);
    return -1;
}

// The range test lets the accessors skip their own status check: on an empty view crc1() asks for
// index -3 and gets 0.
quint8 ParsedBinaryFrame::byteAt(qsizetype i) const
{
    return i >= 0 && i < m_frame.size() ? byteOf(m_frame, i) : 0;
}

QByteArrayView ParsedBinaryFrame::factoryNumber() const
{
    return isComplete() ? m_frame.sliced(3, 3) : QByteArrayView();
}

QByteArrayView ParsedBinaryFrame::data() const
{
    return isComplete() ? m_frame.sliced(9, length() - 12) : QByteArrayView();
}

bool ParsedBinaryFrame::checkBytesMatch() const
{
    // For a 14-byte frame this is 10, the last data byte, the same range binaryFrame used. It is
    // negative for an incomplete frame, but isComplete() is tested first.
    const qsizetype last = length() - 4;
    return isComplete() && crc1() == CRC1(m_frame, last) && crc2() == CRC2(m_frame, last);
}

quint8 ParsedTextFrame::command() const
{
    return isComplete() ? byteOf(m_frame, 1) : 0;
}

QByteArrayView ParsedTextFrame::data() const
{
    return isComplete() ? m_frame.sliced(3, length() - 4) : QByteArrayView();
}

ParsedBinaryFrame parseBinaryFrame(QByteArrayView received)
{
    ParsedBinaryFrame f;
    qsizetype length = 0;
    f.m_status = frameExtent(received, kBinaryFrameStart, 8, 12, length);
    // length stays 0 unless the frame is complete, so the view is then empty.
    f.m_frame = received.first(length);
    return f;
}

ParsedTextFrame parseTextFrame(QByteArrayView received)
{
    ParsedTextFrame f;
    qsizetype length = 0;
    f.m_status = frameExtent(received, kTextFrameStart, 2, 4, length);
    f.m_frame = received.first(length);
    return f;
}

} // namespace kasomir
