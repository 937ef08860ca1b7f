/*
 * Plays a device that speaks binary frames for selling and text frames for programming, in two
 * firmware variants. With the text firmware, binary requests go unheard until a text request has
 * left programming mode, and articles and status travel by text; the other variant sells at once
 * and handles articles in binary. A receipt runs from log-on through lines and payments to a
 * separate end request, which numbers it and files it in the journal. Both protocols work on the
 * same device state, so an article written in one is sold in the other.
 */
#include "sim/MirastSim.h"

#include "device/ByteFields.h"
#include "device/DeviceRange.h"
#include "device/Encodings.h"

namespace kasomir {

namespace {

constexpr std::uint8_t kLogOn = 0x01;
constexpr std::uint8_t kSale = 0x03;
constexpr std::uint8_t kVoid = 0x04;
constexpr std::uint8_t kPayment = 0x09;
constexpr std::uint8_t kEnd = 0x0B;
constexpr std::uint8_t kReadArticle = 0x14;
constexpr std::uint8_t kWriteArticle = 0x15;
constexpr std::uint8_t kArticleAnswer = 0x16;
constexpr std::uint8_t kFiscalMemory = 0x18;
constexpr std::uint8_t kFiscalMemoryAnswer = 0x19;
constexpr std::uint8_t kGeneric = 0x20;

constexpr std::uint8_t kTextEnter = 0x00;
constexpr std::uint8_t kTextLeave = 0x10;
constexpr std::uint8_t kTextStatus = 0x20;
constexpr std::uint8_t kTextRead = 0x80;
constexpr std::uint8_t kTextWrite = 0x85;
// Answers entering programming mode while the daily report is due, and also serves as the general
// text refusal.
constexpr std::uint8_t kTextDailyReportDue = 0xFD;

constexpr int kLastArticle = 3000;

} // namespace

// The text firmware starts outside the sales state, and leaveProgramming() is what brings it
// there; the binary variant starts in it.
MirastSim::MirastSim(Scheduler& scheduler, const SimOptions& options, bool textFirmware)
    : Simulator(scheduler, options), textFirmware_(textFirmware), salesState_(!textFirmware)
{
}

// The one-byte answer to most binary requests: 0xFF reads as accepted, other values as refused.
QByteArray MirastSim::generic(const ParsedBinaryFrame& request, std::uint8_t result) const
{
    return binaryAnswer(request, kGeneric, QByteArray(1, char(result)));
}

// Lays a name out as two 18-byte lines, each followed by a zero, 38 bytes in all. A name of 20
// bytes puts 18 in the first line and 2 in the second; a shorter one leaves the second blank.
QByteArray MirastSim::twoLines(const QByteArray& name)
{
    return fixedField(name, 18) + '\0' + fixedField(name.mid(18, 18), 18) + '\0';
}

Simulator::Outcome MirastSim::executeBinary(const ParsedBinaryFrame& request)
{
    // Outside the sales state the device gives no answer at all, so the caller runs into its
    // timeout and gets no refusal. Programming mode silences binary requests on the text firmware
    // alone.
    if (!salesState_ || (textFirmware_ && programming_))
        return silent();
    switch (request.command()) {
    case kLogOn: return logOn(request);
    case kSale: return saleLine(request, false);
    case kVoid: return saleLine(request, true);
    case kPayment: return payment(request);
    case kEnd: return endOfReceipt(request);
    case kFiscalMemory: return fiscalMemory(request);
    case kReadArticle: return readArticleBinary(request);
    case kWriteArticle: return writeArticleBinary(request);
    default: return refuse(request);
    }
}

// Unknown text commands get silence, while unknown binary ones are refused.
Simulator::Outcome MirastSim::executeText(const ParsedTextFrame& request)
{
    switch (request.command()) {
    case kTextEnter: return enterProgramming(request);
    case kTextStatus: return status(request);
    case kTextLeave: return leaveProgramming(request);
    case kTextRead: return readArticleText(request);
    case kTextWrite: return writeArticleText(request);
    default: return silent();
    }
}

QByteArray MirastSim::refuseBinary(const ParsedBinaryFrame& request, const Refusal& refusal)
{
    return generic(request, refusal.cause);
}

// The text refusal has no room for a cause, so the scripted one is dropped.
QByteArray MirastSim::refuseText(const ParsedTextFrame&, const Refusal&)
{
    return textFrame(kTextDailyReportDue, {});
}

// Signs the operator on and opens a receipt if none is open. A receipt already open is kept, with
// its lines and its first operator, so logging on again does not cancel a sale.
Simulator::Outcome MirastSim::logOn(const ParsedBinaryFrame& request)
{
    if (!state_.fiscalised || state_.dailyReportDue)
        return refuse(request);
    signedOn_ = quint8(request.data().at(0));
    if (!state_.receipt)
        state_.receipt = SimReceipt{signedOn_, {}, {}};
    return accept(request);
}

// The price is taken from the article table, not from the request. All failures give the same
// refusal, without telling which check failed.
Simulator::Outcome MirastSim::saleLine(const ParsedBinaryFrame& request, bool isVoid)
{
    const int number = readLE16(request.data(), 0);
    const std::int64_t quantity = readLE32(request.data(), 9);
    const auto article = state_.articles.find(number);
    // After an ended receipt the operator signed on goes on selling: a line begins the next one.
    if (!state_.receipt && signedOn_ >= 0 && !isVoid && !state_.paperOut)
        state_.receipt = SimReceipt{signedOn_, {}, {}};
    // The order of the tests matters: the receipt is known to exist before its sold quantity is
    // asked for.
    if (state_.paperOut || !state_.receipt || quantity == 0 || article == state_.articles.end()
        || (isVoid && state_.receipt->soldQuantity(number) < quantity))
        return refuse(request);
    const std::int64_t signedQuantity = isVoid ? -quantity : quantity;
    // A price of 999 and a quantity of 3000 (three pieces) give 2997, or -2997 for a void.
    const std::int64_t amount = lineAmount(article->second.price, signedQuantity);
    if (!lineInDeviceRange(*state_.receipt, quantity, amount))
        return refuse(request);
    state_.receipt->lines.append({number, signedQuantity, amount, {}});
    return accept(request);
}

// Records a payment but never closes the receipt, even when it covers everything; that is left to
// endOfReceipt().
Simulator::Outcome MirastSim::payment(const ParsedBinaryFrame& request)
{
    const QByteArrayView data = request.data();
    const int type = quint8(data.at(0));
    // Whole units at 44-47 and hundredths at 48: 12 and 34 give 1234.
    const std::int64_t amount = std::int64_t(readLE32(data, 44)) * 100 + quint8(data.at(48));
    // Cash may exceed what is due, cheque and card may not. due() already counts earlier payments,
    // so several in a row are limited to the remainder.
    if (state_.paperOut || !state_.receipt || state_.receipt->lines.isEmpty() || type > 2
        || amount > MaxAmountHundredths || (type != 0 && amount > state_.receipt->due()))
        return refuse(request);
    state_.receipt->payments.append({type, amount});
    return accept(request);
}

// Closes the receipt whether or not payments cover it, but not without lines, so an empty receipt
// uses up no fiscal number. signedOn_ stays, which lets the next sale line begin a new receipt.
Simulator::Outcome MirastSim::endOfReceipt(const ParsedBinaryFrame& request)
{
    if (state_.paperOut || !state_.receipt || state_.receipt->lines.isEmpty())
        return refuse(request);
    // What is still due is taken as cash.
    ++state_.lastReceiptNumber;
    // Copied before the reset. The journal holds the payments as they were sent; no entry is added
    // for an unpaid rest.
    state_.journal.append({state_.lastReceiptNumber, *state_.receipt});
    state_.receipt.reset();
    ++state_.receiptsSinceDailyReport;
    return accept(request);
}

// Answered by the binary variant alone; with the text firmware the factory number and fiscal state
// come from status().
Simulator::Outcome MirastSim::fiscalMemory(const ParsedBinaryFrame& request)
{
    if (textFirmware_ || !state_.fiscalised)
        return refuse(request);
    QByteArray data = FabrickiBrojToBCD(options_.factoryNumber);
    writeLE16(data, 3, quint16(state_.dailyReports));
    data.append(char(1));
    return {{binaryAnswer(request, kFiscalMemoryAnswer, data)}};
}

Simulator::Outcome MirastSim::readArticleBinary(const ParsedBinaryFrame& request)
{
    const int number = readLE16(request.data(), 0);
    if (textFirmware_ || number < 1 || number > kLastArticle)
        return refuse(request);
    // Begins as the record of an empty article: zeros, with 0xFF for the barcode. A number in
    // range without an article is answered so and not refused.
    QByteArray data(54, '\0');
    writeLE16(data, 0, quint16(number));
    data.replace(47, 7, QByteArray(7, char(0xFF)));
    const auto it = state_.articles.find(number);
    if (it != state_.articles.end()) {
        const SimArticle& a = it->second;
        data.replace(2, 38, twoLines(a.name));
        data[41] = char(a.taxGroup);
        // The binary layout splits the price: 12550 goes out as 125 whole units and 50 hundredths,
        // which writeArticleBinary() joins again.
        writeLE32(data, 42, quint32(a.price / 100));
        data[46] = char(a.price % 100);
        data.replace(47, 7, a.barcode);
    }
    return {{binaryAnswer(request, kArticleAnswer, data)}};
}

Simulator::Outcome MirastSim::writeArticleBinary(const ParsedBinaryFrame& request)
{
    const QByteArrayView data = request.data();
    const int number = readLE16(data, 0);
    if (textFirmware_ || data.size() < 54 || number < 1 || number > kLastArticle)
        return refuse(request);
    // While the daily report is due nothing is stored, yet the answer below is still an
    // acceptance; a caller notices by reading the article back.
    if (!state_.dailyReportDue) {
        SimArticle a;
        // Joins the two lines of the name and skips the separator at offset 20, the reverse of
        // twoLines(). A first line shorter than 18 bytes runs straight into the second.
        a.name = upToZero(data.sliced(2, 18)) + upToZero(data.sliced(21, 18));
        a.taxGroup = quint8(data.at(41));
        a.price = std::int64_t(readLE32(data, 42)) * 100 + quint8(data.at(46));
        a.barcode = QByteArray(data.sliced(47, 7).data(), 7);
        // A write without a name empties the article.
        if (a.name.isEmpty())
            state_.articles.erase(number);
        else
            state_.articles[number] = a;
    }
    return accept(request);
}

Simulator::Outcome MirastSim::enterProgramming(const ParsedTextFrame&)
{
    // Before the daily report the device enters a limited programming mode: it reads but does
    // not write its articles.
    programming_ = true;
    return {{textFrame(state_.dailyReportDue ? kTextDailyReportDue : kTextEnter, {})}};
}

Simulator::Outcome MirastSim::status(const ParsedTextFrame&)
{
    // 3-8 the factory number in digits, 79 0xCC while the device is fiscalised.
    QByteArray data(80, '\0');
    // Exactly six digits, so that replace() keeps the length and the flag stays at its offset:
    // "1234" becomes "001234", and a longer number keeps its first six characters.
    data.replace(0, 6, options_.factoryNumber.rightJustified(6, QLatin1Char('0')).left(6).toLatin1());
    // Text data begins at byte 3 of the frame, so byte 79 is offset 76.
    data[76] = char(state_.fiscalised ? 0xCC : 0x00);
    return {{textFrame(kTextStatus, data)}};
}

// Needs no earlier enter request, so it also serves to bring a freshly started text firmware into
// the sales state.
Simulator::Outcome MirastSim::leaveProgramming(const ParsedTextFrame&)
{
    programming_ = false;
    salesState_ = true;
    return {{textFrame(kTextLeave, {})}};
}

Simulator::Outcome MirastSim::readArticleText(const ParsedTextFrame& request)
{
    if (!programming_)
        return silent();
    // The number has its high byte first here, unlike the binary protocol, though the price below
    // is still low byte first.
    const int number = readBE16(request.data(), 0);
    QByteArray data(52, '\0');
    writeBE16(data, 0, quint16(number));
    data.replace(45, 7, QByteArray(7, char(0xFF)));
    const auto it = state_.articles.find(number);
    if (it != state_.articles.end()) {
        const SimArticle& a = it->second;
        data.replace(2, 36, fixedField(a.name, 36));
        // The text layout carries the price as one count of hundredths, 12550 for 125.50, without
        // the split of the binary record.
        writeLE32(data, 40, quint32(a.price));
        data[44] = char(a.taxGroup);
        data.replace(45, 7, a.barcode);
    }
    return {{textFrame(kTextRead, data)}};
}

Simulator::Outcome MirastSim::writeArticleText(const ParsedTextFrame& request)
{
    const QByteArrayView data = request.data();
    // Outside programming mode a write is not heard; within it, a pending daily report or a bad
    // number is refused with one and the same code.
    if (!programming_)
        return silent();
    if (state_.dailyReportDue)
        return refused(textFrame(kTextDailyReportDue, {}));
    const int number = readBE16(data, 0);
    if (data.size() < 52 || number < 1 || number > kLastArticle)
        return refused(textFrame(kTextDailyReportDue, {}));
    SimArticle a;
    a.name = upToZero(data.sliced(2, 36));
    // Read as a signed 32-bit value, so FF FF FF FF is -1 and not a huge price.
    a.price = std::int32_t(readLE32(data, 40));
    a.taxGroup = quint8(data.at(44));
    a.barcode = QByteArray(data.sliced(45, 7).data(), 7);
    // An empty name deletes the article, as in the binary write.
    if (a.name.isEmpty())
        state_.articles.erase(number);
    else
        state_.articles[number] = a;
    return {{textFrame(kTextWrite, {})}};
}

// The first byte tells the two protocols apart. Text answers mostly repeat the command of their
// request, so both directions get the same description.
QString MirastSim::describe(const QByteArray& frame) const
{
    if (frame.startsWith(kTextFrameStart)) {
        const ParsedTextFrame t = parseTextFrame(frame);
        switch (t.command()) {
        case kTextEnter: return QStringLiteral("text: programming mode");
        case kTextStatus: return QStringLiteral("text: status");
        case kTextLeave: return QStringLiteral("text: leave programming mode");
        case kTextRead: return QStringLiteral("text: article read");
        case kTextWrite: return QStringLiteral("text: article write");
        case kTextDailyReportDue: return QStringLiteral("text: daily report not made");
        default: return QStringLiteral("text: command 0x%1").arg(t.command(), 2, 16, QChar('0'));
        }
    }
    const ParsedBinaryFrame f = parseBinaryFrame(frame);
    switch (f.command()) {
    case kLogOn: return QStringLiteral("log-on");
    case kSale: return QStringLiteral("sale line");
    case kVoid: return QStringLiteral("void line");
    case kPayment: return QStringLiteral("payment");
    case kEnd: return QStringLiteral("end of receipt");
    case kReadArticle: return QStringLiteral("article read");
    case kWriteArticle: return QStringLiteral("article write");
    case kArticleAnswer: return QStringLiteral("article");
    case kFiscalMemory: return QStringLiteral("fiscal-memory read");
    case kFiscalMemoryAnswer: return QStringLiteral("fiscal memory");
    case kGeneric:
        // An empty generic answer counts as refused; the size is tested before the byte is read.
        return f.data().size() > 0 && quint8(f.data().at(0)) == 0xFF ? QStringLiteral("accepted")
                                                                     : QStringLiteral("refused");
    default: return QStringLiteral("command 0x%1").arg(f.command(), 2, 16, QChar('0'));
    }
}

} // namespace kasomir
