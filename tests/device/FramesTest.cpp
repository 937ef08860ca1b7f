/*
 * Checks building and parsing of the two frame kinds. A binary frame is AA, two address bytes,
 * three of factory number, sequence, command, data length, data, two check bytes and 0D, so 12
 * bytes plus data. A text frame is 5F, command, data length, data and 0D, so 4 plus data. The
 * parsers sort a buffer into Complete, Incomplete or NotAFrame, which tells a caller whether more
 * bytes can help. The sample kFiscalMemoryRead is both the builder's expected output and parser
 * input.
 */
#include "device/Frames.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kasomir;

namespace {

// The model-1 fiscal-memory read of device "123450" with sequence byte 0x05.
const QByteArray kFiscalMemoryRead =
    QByteArray::fromHex("AA011112345005" "7F02" "0000" "D8B4" "0D");

} // namespace

TEST(BinaryFrame, IsBuiltByteForByte)
{
    const QByteArray frame = binaryFrame(frameAddress(1), u"123450", 0x05, 0x7F, QByteArray(2, '\0'));
    EXPECT_EQ(frame.toHex(' '), kFiscalMemoryRead.toHex(' '));
    // Index 10 is the last data byte of this frame; the check bytes follow at 11 and 12.
    EXPECT_EQ(CRC1(frame, 10), 0xD8);
    EXPECT_EQ(CRC2(frame, 10), 0xB4);

    // Only the low byte of the sequence counter is sent.
    EXPECT_EQ(binaryFrame(frameAddress(1), u"123450", 0x305, 0x7F, QByteArray(2, '\0')), frame);
}

TEST(BinaryFrame, AddressFollowsTheModelCode)
{
    EXPECT_EQ(frameAddress(1), (FrameAddress{1, 0x11}));
    EXPECT_EQ(frameAddress(2), (FrameAddress{2, 0x11}));
    EXPECT_EQ(frameAddress(3), (FrameAddress{2, 0x11}));
    EXPECT_EQ(frameAddress(4), (FrameAddress{4, 0x01}));
    EXPECT_EQ(frameAddress(5), (FrameAddress{1, 0x11}));
    EXPECT_THROW(frameAddress(0), std::invalid_argument);
    EXPECT_THROW(frameAddress(6), std::invalid_argument);

    // No model code from 1 to 5 gives address 5, so it is passed by hand. Factory number "1" packs
    // as 00 00 01, and the 23 characters kept are 8 bytes in hex with 7 blanks between.
    const QByteArray exit = binaryFrame({5, 0x11}, u"1", 1, 0x1F, {});
    EXPECT_EQ(exit.toHex(' ').left(8 * 3 - 1), QByteArray("aa 05 11 00 00 01 01 1f"));
    EXPECT_EQ(exit.size(), 12);
}

TEST(BinaryFrame, DataLengthIsBoundByTheFrameBuffer)
{
    // The largest payload fills the buffer exactly; one byte more throws instead of being cut.
    EXPECT_EQ(binaryFrame(frameAddress(4), u"1", 1, 0x10, QByteArray(kMaxBinaryData, 'x')).size(),
              kFrameBufferSize);
    EXPECT_THROW(binaryFrame(frameAddress(4), u"1", 1, 0x10, QByteArray(kMaxBinaryData + 1, 'x')),
                 std::length_error);
    EXPECT_EQ(textFrame(0x10, QByteArray(kMaxTextData, 'x')).size(), kFrameBufferSize);
    EXPECT_THROW(textFrame(0x10, QByteArray(kMaxTextData + 1, 'x')), std::length_error);
}

TEST(TextFrame, IsBuiltByteForByte)
{
    EXPECT_EQ(textFrame(0x00, QByteArray::fromHex("0211")).toHex(' '), QByteArray("5f 00 02 02 11 0d"));
    EXPECT_EQ(textFrame(0x10, {}).toHex(' '), QByteArray("5f 10 00 0d"));
}

TEST(ParseBinaryFrame, GivesTheFieldsOfACompleteFrame)
{
    const ParsedBinaryFrame f = parseBinaryFrame(kFiscalMemoryRead);
    ASSERT_EQ(f.status(), FrameStatus::Complete);
    EXPECT_EQ(f.length(), 14);
    EXPECT_EQ(f.address(), (FrameAddress{1, 0x11}));
    EXPECT_EQ(f.factoryNumber(), QByteArray::fromHex("123450"));
    EXPECT_EQ(f.sequence(), 0x05);
    EXPECT_EQ(f.command(), 0x7F);
    EXPECT_EQ(f.data(), QByteArray(2, '\0'));
    EXPECT_EQ(f.crc1(), 0xD8);
    EXPECT_EQ(f.crc2(), 0xB4);
    EXPECT_TRUE(f.checkBytesMatch());
}

TEST(ParseBinaryFrame, TakesAFrameWithWrongCheckBytes)
{
    QByteArray bad = kFiscalMemoryRead;
    // With two data bytes the check bytes stand at 11 and 12. Wrong ones do not change the status,
    // so a caller that cares must ask checkBytesMatch itself.
    bad[11] = 0x00;
    bad[12] = 0x00;
    const ParsedBinaryFrame f = parseBinaryFrame(bad);
    EXPECT_EQ(f.status(), FrameStatus::Complete);
    EXPECT_EQ(f.command(), 0x7F);
    EXPECT_FALSE(f.checkBytesMatch());
}

TEST(ParseBinaryFrame, EveryShorterPrefixIsIncomplete)
{
    // An empty buffer counts as incomplete too. Until the frame is whole, the fields read as zero
    // or empty even if their bytes have arrived.
    for (qsizetype n = 0; n < kFiscalMemoryRead.size(); ++n) {
        const ParsedBinaryFrame f = parseBinaryFrame(QByteArrayView(kFiscalMemoryRead).first(n));
        EXPECT_EQ(f.status(), FrameStatus::Incomplete) << n;
        EXPECT_EQ(f.command(), 0) << n;
        EXPECT_TRUE(f.data().isEmpty()) << n;
        EXPECT_FALSE(f.checkBytesMatch()) << n;
    }
}

TEST(ParseBinaryFrame, ReadsNoFurtherThanTheBytesGiven)
{
    // A length byte promising 255 data bytes, in a buffer whose later bytes would close a frame
    // of N = 2 if they were read.
    QByteArray buffer = kFiscalMemoryRead;
    buffer[8] = char(0xFF);
    buffer.append(QByteArray(300, '\x0D'));
    EXPECT_EQ(parseBinaryFrame(QByteArrayView(buffer).first(14)).status(), FrameStatus::Incomplete);
    // The frame needs 9 + 255 + 3 = 267 bytes. At 266 just the closing 0D is lacking, and with it
    // the frame is complete.
    EXPECT_EQ(parseBinaryFrame(QByteArrayView(buffer).first(266)).status(), FrameStatus::Incomplete);
    EXPECT_EQ(parseBinaryFrame(QByteArrayView(buffer).first(267)).length(), 267);
}

TEST(ParseBinaryFrame, RecognisesWhatIsNoFrame)
{
    QByteArray wrongStart = kFiscalMemoryRead;
    wrongStart[0] = 0x5F;
    EXPECT_EQ(parseBinaryFrame(wrongStart).status(), FrameStatus::NotAFrame);
    // One wrong first byte is enough to reject, with no wait for more.
    EXPECT_EQ(parseBinaryFrame(QByteArray("\x01", 1)).status(), FrameStatus::NotAFrame);

    QByteArray wrongEnd = kFiscalMemoryRead;
    // The length byte 2 puts the end mark at index 13. Another value there rejects the whole frame
    // and leaves its length at 0.
    wrongEnd[13] = 0x0A;
    const ParsedBinaryFrame f = parseBinaryFrame(wrongEnd);
    EXPECT_EQ(f.status(), FrameStatus::NotAFrame);
    EXPECT_EQ(f.length(), 0);

    // Bytes after a whole frame are not part of it; the caller sees the frame's own length.
    EXPECT_EQ(parseBinaryFrame(kFiscalMemoryRead + QByteArray("\xAA")).length(), 14);
}

TEST(ParseTextFrame, RecognisesCompleteIncompleteAndForeignBytes)
{
    const QByteArray frame = QByteArray::fromHex("5f8502abcd0d");
    const ParsedTextFrame f = parseTextFrame(frame);
    ASSERT_EQ(f.status(), FrameStatus::Complete);
    EXPECT_EQ(f.length(), 6);
    // 0x85 is above 0x7F, so the command has to come back unsigned.
    EXPECT_EQ(f.command(), 0x85);
    EXPECT_EQ(f.data(), QByteArray::fromHex("abcd"));

    for (qsizetype n = 0; n < frame.size(); ++n)
        EXPECT_EQ(parseTextFrame(QByteArrayView(frame).first(n)).status(), FrameStatus::Incomplete) << n;

    EXPECT_EQ(parseTextFrame(kFiscalMemoryRead).status(), FrameStatus::NotAFrame);
    EXPECT_EQ(parseTextFrame(QByteArray::fromHex("5f8502abcd0a")).status(), FrameStatus::NotAFrame);
    EXPECT_EQ(parseTextFrame(QByteArray::fromHex("5f10000d")).data(), QByteArrayView());
}

TEST(LastNonZeroIndex, MarksTheEndOfAFrameInAZeroFilledBuffer)
{
    // This finds the end because a frame closes with 0D: zeros inside the data do not matter, and
    // the length is the index plus one. A buffer of zeros, or an empty one, gives -1.
    const QByteArray empty(kFrameBufferSize, '\0');
    EXPECT_EQ(LastNonZeroIndex(empty), -1);
    EXPECT_EQ(LastNonZeroIndex(QByteArrayView()), -1);

    QByteArray saved = empty;
    saved.replace(0, kFiscalMemoryRead.size(), kFiscalMemoryRead);
    EXPECT_EQ(LastNonZeroIndex(saved), 13);
    EXPECT_EQ(saved.first(LastNonZeroIndex(saved) + 1), kFiscalMemoryRead);

    QByteArray full = empty;
    full[kFrameBufferSize - 1] = 0x0D;
    EXPECT_EQ(LastNonZeroIndex(full), kFrameBufferSize - 1);
}
