/*
 * Plays the device side of a cash register: a request is dispatched by its command byte, checked
 * against the device state, applied to it and answered with a binary frame. A sale runs from
 * opening through sale and void lines to one or more payments; the payment that covers what is due
 * numbers the receipt, files it in the journal and closes it. The operator signed on outlasts the
 * receipt, so a later sale line can begin the next one. Both models run this code and differ in
 * their command codes and article limit.
 */
#include "sim/CashRegisterSim.h"

#include "device/ByteFields.h"
#include "device/DeviceRange.h"
#include "device/Encodings.h"

#include <QtEndian>

#include <algorithm>

namespace kasomir {

namespace {

constexpr std::uint8_t kFiscalMemory = 0x7F;
constexpr std::uint8_t kOpening = 0x01;
constexpr std::uint8_t kAck = 0x1F;
constexpr std::uint8_t kClosed = 0x1C;
constexpr std::uint8_t kDrawer = 0x29;
constexpr std::uint8_t kReadArticle = 0x73;
constexpr std::uint8_t kWriteArticle = 0x74;
constexpr std::uint8_t kReadOperator = 0x75;
constexpr std::uint8_t kReadTaxRate = 0x6B;
// Shares its value with kAck; the device type in the frame's address tells the two apart.
constexpr std::uint8_t kLeavePrinterMode = 0x1F; // model 5, device type 5
constexpr qsizetype kNameBytes = 36;

// Bytes without the zero fill; a field of 0xFF only is an empty name.
QByteArray unfilled(QByteArrayView field)
{
    // An empty field ends here too, since all_of holds for no elements.
    if (std::all_of(field.begin(), field.end(), [](char c) { return quint8(c) == 0xFF; }))
        return {};
    QByteArray bytes(field.data(), field.size());
    // Strips trailing zeros and 0xFF bytes alike, so "AB" followed by either fill comes back as
    // "AB"; a zero inside the name stays.
    while (!bytes.isEmpty() && (bytes.back() == '\0' || quint8(bytes.back()) == 0xFF))
        bytes.chop(1);
    return bytes;
}

} // namespace

CashRegisterSim::CashRegisterSim(Scheduler& scheduler, const SimOptions& options, const Codes& codes)
    : Simulator(scheduler, options), codes_(codes)
{
    state_.operators[0] = {QByteArrayLiteral("ADMIN"), 0};
    state_.operators[1] = {QByteArrayLiteral("KASIR 1"), 1111};
    // Hundredths of a percent: 2000 is 20 %, 0 is a real rate of 0 %, and -1 marks a group without
    // a rate.
    state_.taxRates = {2000, 1000, 0, -1, -1, -1, -1, -1, -1};
}

// The braces follow the order of Codes: model, sale, void, payment, last article number.
LumarSim::LumarSim(Scheduler& scheduler, const SimOptions& options)
    : CashRegisterSim(scheduler, options, {1, 0x0B, 0x0C, 0x15, 3999})
{
}

ZenroSim::ZenroSim(Scheduler& scheduler, const SimOptions& options)
    : CashRegisterSim(scheduler, options, {5, 0x05, 0x06, 0x13, 11999})
{
}

// Picks the handler by command. Sale, void and payment are compared with codes_, because their
// values depend on the model; a command that matches nothing is refused with the sale cause.
Simulator::Outcome CashRegisterSim::executeBinary(const ParsedBinaryFrame& request)
{
    const std::uint8_t command = request.command();
    // Has to come first: further down 0x1F matches no request and would be answered with a
    // refusal.
    if (codes_.model == 5 && request.address().deviceType == 5 && command == kLeavePrinterMode)
        return {}; // leaves the fiscal-printer mode without an answer
    if (command == kFiscalMemory)
        return fiscalMemory(request);
    if (command == kOpening)
        return opening(request);
    if (command == codes_.sale || command == codes_.voidLine)
        return saleLine(request, command == codes_.voidLine);
    if (command == codes_.payment)
        return payment(request);
    if (command == kDrawer)
        return drawer(request);
    if (command == kReadArticle)
        return readArticle(request);
    if (command == kWriteArticle)
        return writeArticle(request);
    if (command == kReadOperator)
        return readOperator(request);
    if (command == kReadTaxRate)
        return readTaxRate(request);
    return refuse(request, kCauseSale);
}

Simulator::Outcome CashRegisterSim::executeText(const ParsedTextFrame&)
{
    return silent(); // these devices have no text protocol
}

// Builds a scripted refusal with refuse(), so that it looks on the wire like one the device
// decided itself. Just the cause is used; this answer has no place for the error mask.
QByteArray CashRegisterSim::refuseBinary(const ParsedBinaryFrame& request, const Refusal& refusal)
{
    return refuse(request, refusal.cause).answers.front();
}

QByteArray CashRegisterSim::refuseText(const ParsedTextFrame&, const Refusal&) { return {}; }

// The first data byte is zero and not 0xFF, which is what tells an acceptance from a refusal under
// the same command.
QByteArray CashRegisterSim::ack(const ParsedBinaryFrame& request) const
{
    return binaryAnswer(request, kAck, QByteArray(2, '\0'));
}

// Data begins at byte 9 of the frame, so the 0xFF mark is data[0] and the cause in byte 10 is
// data[1].
Simulator::Outcome CashRegisterSim::refuse(const ParsedBinaryFrame& request, std::uint8_t cause) const
{
    const char data[2] = {char(0xFF), char(cause)};
    return refused(binaryAnswer(request, kAck, QByteArrayView(data, 2)));
}

Simulator::Outcome CashRegisterSim::fiscalMemory(const ParsedBinaryFrame& request)
{
    // 9-11 factory number, 12-13 daily reports written, 20-37 the fiscal identity (the tax
    // number in digits, blank-filled), 18 bytes 0xFF while the device is not fiscalised.
    QByteArray data(29, '\0');
    // Offsets into data are the frame bytes less 9: the factory number at 0-2, the report count at
    // 3-4 and the identity at 11-28, which is bytes 20-37.
    data.replace(0, 3, FabrickiBrojToBCD(options_.factoryNumber));
    writeLE16(data, 3, quint16(state_.dailyReports));
    const QByteArray identity = state_.fiscalised ? fixedField(QByteArrayLiteral("100200300"), 18, ' ')
                                                  : QByteArray(18, char(0xFF));
    data.replace(11, 18, identity);
    return {{binaryAnswer(request, kFiscalMemory, data)}};
}

// Paper is checked before the daily report, so with both conditions set the caller hears of the
// paper. A refused opening leaves the operator and any open receipt as they were.
Simulator::Outcome CashRegisterSim::opening(const ParsedBinaryFrame& request)
{
    if (state_.paperOut)
        return refuse(request, kCausePaper);
    if (state_.dailyReportDue)
        return refuse(request, kCauseDailyReport);
    // A new opening cancels a receipt left open, as the device's own cancel key would.
    signedOn_ = quint8(request.data().at(0));
    state_.receipt = SimReceipt{quint8(signedOn_), {}, {}};
    return {{ack(request)}};
}

// Sale and void share one path and differ in the sign of what is stored. The price comes from the
// device's own article table and not from the request, so an article has to be written before it
// can be sold.
Simulator::Outcome CashRegisterSim::saleLine(const ParsedBinaryFrame& request, bool isVoid)
{
    if (state_.paperOut)
        return refuse(request, kCausePaper);
    // After a closed receipt the operator signed on goes on selling: a line begins the next one.
    if (!state_.receipt && signedOn_ >= 0 && !isVoid)
        state_.receipt = SimReceipt{quint8(signedOn_), {}, {}};
    // A void without an open receipt is refused here, because a void does not begin one.
    if (!state_.receipt)
        return refuse(request, kCauseSale);
    const int number = readLE16(request.data(), 7);
    const std::int64_t quantity = readLE32(request.data(), 9);
    if (number > codes_.lastArticle || quantity == 0)
        return refuse(request, kCauseRange);
    const auto article = state_.articles.find(number);
    if (article == state_.articles.end() || article->second.name.isEmpty())
        return refuse(request, kCauseSale);
    // A void may take back no more than this receipt sold of the article: after a sale of 2000
    // thousandths, a void of 2000 passes and one of 2001 is refused.
    if (isVoid && state_.receipt->soldQuantity(number) < quantity)
        return refuse(request, kCauseSale);
    const std::int64_t signedQuantity = isVoid ? -quantity : quantity;
    // Price 12550 and quantity 2000 (two pieces) give 25100; the void of that line gives -25100.
    const std::int64_t amount = lineAmount(article->second.price, signedQuantity);
    // The quantity goes in without its sign, the amount with it, so that a void counts as lowering
    // the receipt's total.
    if (!lineInDeviceRange(*state_.receipt, quantity, amount))
        return refuse(request, kCauseRange);
    state_.receipt->lines.append({number, signedQuantity, amount, {}});
    return {{ack(request)}};
}

// Takes one payment and closes the receipt once nothing is due. With 25100 due, 20000 by card is
// just acknowledged and leaves 5100; 6000 in cash then closes the receipt.
Simulator::Outcome CashRegisterSim::payment(const ParsedBinaryFrame& request)
{
    if (state_.paperOut)
        return refuse(request, kCausePaper);
    // An opening alone makes a receipt without lines; it must not be closed, or it would use up a
    // fiscal number.
    if (!state_.receipt || state_.receipt->lines.isEmpty())
        return refuse(request, kCauseSale);
    const QByteArrayView data = request.data();
    const int type = quint8(data.at(0));
    // Whole units and hundredths travel apart: 250 and 50 give 25050. Widening before the
    // multiplication keeps a large unit count from overflowing.
    const std::int64_t amount = std::int64_t(readLE32(data, 2)) * 100 + quint8(data.at(6));
    // Cash (type 0) may exceed what is due; cheque and card may not.
    if (type > 2 || amount > MaxAmountHundredths || (type != 0 && amount > state_.receipt->due()))
        return refuse(request, kCauseRange);
    state_.receipt->payments.append({type, amount});
    if (state_.receipt->due() > 0)
        return {{ack(request)}};

    ++state_.lastReceiptNumber;
    // Copies the receipt before the reset below empties it, under the number already raised, so
    // journal and answer agree.
    state_.journal.append({state_.lastReceiptNumber, *state_.receipt});
    state_.receipt.reset();
    ++state_.receiptsSinceDailyReport;
    // Byte 1 is the type of the closing payment, bytes 2-5 the receipt number with its high byte
    // first, as describe() reads it back: 258 goes out as 00 00 01 02.
    QByteArray closed(6, '\0');
    closed[1] = char(type);
    for (int i = 0; i < 4; ++i)
        closed[2 + i] = char(state_.lastReceiptNumber >> (8 * (3 - i)));
    return {{binaryAnswer(request, kClosed, closed)}};
}

// Opening the drawer prints nothing, so neither paper nor an open receipt matters.
Simulator::Outcome CashRegisterSim::drawer(const ParsedBinaryFrame& request)
{
    ++state_.drawerOpenings;
    return {{ack(request)}};
}

// Starts from 56 bytes of 0xFF, so an unknown article comes out as its number followed by fill,
// and byte 38 keeps the fill in a known one.
QByteArray CashRegisterSim::articleRecord(int number) const
{
    QByteArray record(56, char(0xFF));
    writeLE16(record, 0, quint16(number));
    const auto it = state_.articles.find(number);
    if (it == state_.articles.end() || it->second.name.isEmpty())
        return record;
    const SimArticle& a = it->second;
    record.replace(2, kNameBytes, fixedField(a.name, kNameBytes));
    // The barcode must be exactly 7 bytes: replace() would otherwise change the record's length
    // and shift the tax group and price behind it.
    record.replace(39, 7, a.barcode);
    record[46] = char(a.taxGroup);
    record[47] = char(a.taxGroup | 1);
    writeLE32(record, 48, quint32(a.price));
    writeLE32(record, 52, 0);
    return record;
}

// An article that does not exist is answered with a filled record; a refusal means the number is
// beyond the model's table.
Simulator::Outcome CashRegisterSim::readArticle(const ParsedBinaryFrame& request)
{
    const int number = readLE16(request.data(), 0);
    if (number > codes_.lastArticle)
        return refuse(request, kCauseRange);
    return {{binaryAnswer(request, kReadArticle, articleRecord(number))}};
}

Simulator::Outcome CashRegisterSim::writeArticle(const ParsedBinaryFrame& request)
{
    const QByteArrayView data = request.data();
    const int number = readLE16(data, 0);
    if (number > codes_.lastArticle || data.size() < 56)
        return refuse(request, kCauseRange);
    // Before the daily report the device takes the write but keeps its table as it was.
    if (!state_.dailyReportDue) {
        SimArticle article;
        article.name = unfilled(data.sliced(2, kNameBytes));
        article.barcode = QByteArray(data.sliced(39, 7).data(), 7);
        // Keeps the low four bits, so a byte of 0x13 is stored as group 3.
        article.taxGroup = quint8(data.at(46)) & 0x0F;
        article.price = std::int32_t(readLE32(data, 48));
        // A name of nothing but fill is how a caller deletes an article; erasing a number that is
        // not there does no harm.
        if (article.name.isEmpty())
            state_.articles.erase(number);
        else
            state_.articles[number] = article;
    }
    return {{binaryAnswer(request, kWriteArticle, QByteArray(1, '\0'))}};
}

// Answers the number, 18 name bytes from offset 1 and the code at 20-23. An unknown operator up to
// 24 is no refusal: the name is 0xFF fill and the code 0.
Simulator::Outcome CashRegisterSim::readOperator(const ParsedBinaryFrame& request)
{
    const int n = quint8(request.data().at(0));
    if (n > 24)
        return refuse(request, kCauseRange);
    QByteArray data(24, '\0');
    data[0] = char(n);
    const auto it = state_.operators.find(n);
    data.replace(1, 18, it == state_.operators.end() ? QByteArray(18, char(0xFF)) : fixedField(it->second.name, 18));
    writeLE32(data, 20, it == state_.operators.end() ? 0 : it->second.code);
    return {{binaryAnswer(request, kReadOperator, data)}};
}

Simulator::Outcome CashRegisterSim::readTaxRate(const ParsedBinaryFrame& request)
{
    const int n = quint8(request.data().at(0));
    // taxRates has nine entries, so 8 is the last valid index.
    if (n > 8)
        return refuse(request, kCauseRange);
    QByteArray data(5, '\0');
    data[0] = char(n);
    // A missing rate is sent as 0xFFFF, which keeps it apart from a rate of 0; 2000 goes out as D0
    // 07.
    if (state_.taxRates[n] < 0)
        data[3] = data[4] = char(0xFF);
    else
        writeLE16(data, 3, quint16(state_.taxRates[n]));
    return {{binaryAnswer(request, kReadTaxRate, data)}};
}

// Names requests and answers alike for a log. The sale, void and payment codes are this model's,
// so a frame must be described by the simulator it belongs to.
QString CashRegisterSim::describe(const QByteArray& frame) const
{
    const ParsedBinaryFrame f = parseBinaryFrame(frame);
    if (!f.isComplete())
        return QStringLiteral("bytes");
    const std::uint8_t c = f.command();
    // Must precede the kAck test, which would call this request an acknowledgement.
    if (f.address().deviceType == 5 && c == kLeavePrinterMode)
        return QStringLiteral("leave printer mode");
    if (c == kAck) {
        const QByteArrayView d = f.data();
        if (d.size() >= 2 && quint8(d.at(0)) == 0xFF)
            return QStringLiteral("refused, cause 0x%1").arg(quint8(d.at(1)), 2, 16, QChar('0'));
        return QStringLiteral("acknowledged");
    }
    if (c == kClosed)
        return QStringLiteral("receipt closed no. %1").arg(qFromBigEndian<quint32>(f.data().data() + 2));
    if (c == kFiscalMemory) return QStringLiteral("fiscal memory");
    if (c == kOpening) return QStringLiteral("opening");
    if (c == codes_.sale) return QStringLiteral("sale line");
    if (c == codes_.voidLine) return QStringLiteral("void line");
    if (c == codes_.payment) return QStringLiteral("payment");
    if (c == kDrawer) return QStringLiteral("drawer");
    if (c == kReadArticle) return QStringLiteral("article read");
    if (c == kWriteArticle) return QStringLiteral("article write");
    if (c == kReadOperator) return QStringLiteral("operator read");
    if (c == kReadTaxRate) return QStringLiteral("tax rate read");
    return QStringLiteral("command 0x%1").arg(c, 2, 16, QChar('0'));
}

} // namespace kasomir
