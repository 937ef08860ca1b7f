/*
 * Plays a fiscal printer: binary frames drive receipts, articles, free text and reports, while
 * text frames read stored data. executeBinary and executeText pick a handler by command byte; the
 * handlers make their checks before they change anything and build the answer last, because
 * answer() reports printerState_ as it stands at that moment. A receipt runs from sign-on over
 * sale and void lines and payments to its end, taking printerState_ from Ready through
 * ReceiptOpen, Paying and Paid back to Ready. Sales and article writes fill the same table that
 * the text article reads walk through.
 */
#include "sim/PrinterSim.h"

#include "device/ByteFields.h"
#include "device/DeviceRange.h"
#include "device/Encodings.h"

#include <map>

namespace kasomir {

namespace {

constexpr std::uint8_t kSignOn = 0x01;
constexpr std::uint8_t kSale = 0x03;
constexpr std::uint8_t kVoid = 0x04;
constexpr std::uint8_t kFreeTextLine = 0x05;
constexpr std::uint8_t kFreeTextEnd = 0x06;
constexpr std::uint8_t kFreeTextBegin = 0x07;
constexpr std::uint8_t kReport = 0x08;
constexpr std::uint8_t kPayment = 0x09;
constexpr std::uint8_t kEnd = 0x0B;
constexpr std::uint8_t kVoidReceipt = 0x0C;
constexpr std::uint8_t kStatus = 0x0D;
constexpr std::uint8_t kFiscalMemory = 0x0E;
constexpr std::uint8_t kDeleteArticles = 0x0F;
constexpr std::uint8_t kClearTotals = 0x12;
constexpr std::uint8_t kWriteArticle = 0x13;
constexpr std::uint8_t kDrawer = 0x15;
constexpr std::uint8_t kDisplay = 0x1D;

// Commands of the binary answers. 0x22 replaces 0x20 when a sale created an article or changed its
// price.
constexpr std::uint8_t kAnswer = 0x20;
constexpr std::uint8_t kAnswerWithArticle = 0x22;
constexpr std::uint8_t kFiscalMemoryAnswer = 0x21;

// Text commands are numbered apart from the binary ones: 0x20 is the info request here but the
// general answer there, so the kind of frame must be known first.
constexpr std::uint8_t kTextInfo = 0x20;
constexpr std::uint8_t kTextDateTime = 0x60;
constexpr std::uint8_t kTextTaxRates = 0x70;
constexpr std::uint8_t kTextReadArticle = 0x82;
constexpr std::uint8_t kTextArticle = 0x84; // also the request for the next article
constexpr std::uint8_t kTextOperator = 0x90;
constexpr std::uint8_t kTextRefused = 0xF5;
constexpr std::uint8_t kRefusedParameter = 16;

constexpr int kLastArticle = 60000;

// Tells whether a receipt is under way. A sign-on that only readied a receipt leaves the state at
// Ready and does not count.
bool inReceipt(PrinterSim::State s)
{
    return s == PrinterSim::ReceiptOpen || s == PrinterSim::Paying || s == PrinterSim::Paid;
}

} // namespace

PrinterSim::PrinterSim(Scheduler& scheduler, const SimOptions& options) : Simulator(scheduler, options)
{
    state_.operators[1] = {QByteArrayLiteral("OPERATER 1"), 1};
    state_.operators[2] = {QByteArrayLiteral("OPERATER 2"), 2};
    // A negative entry goes out as 0xFFFF in taxRates().
    state_.taxRates = {2000, 1000, 0, -1, -1, -1, -1, -1, -1};
}

// After the base class has dealt with the loss, the printer is Ready whatever it was doing, and
// busy answers still owed to status queries are dropped.
void PrinterSim::powerLoss()
{
    Simulator::powerLoss();
    printerState_ = Ready;
    busyAnswers_ = 0;
}

// Builds the 16 data bytes shared by the general answers: result, state, error mask, command,
// article and receipt number. A negative state or command in the Answer stands for the current
// state or the request's own command.
QByteArray PrinterSim::answer(const ParsedBinaryFrame& request, const Answer& a) const
{
    QByteArray data(16, '\0');
    data[0] = char(a.result);
    data[1] = char(a.state < 0 ? int(printerState_) : a.state);
    // The mask goes out high byte first, unlike the other numbers: 0x00000102 becomes 00 00 01 02,
    // while article 300 becomes 2C 01.
    for (int i = 0; i < 4; ++i)
        data[2 + i] = char(a.mask >> (8 * (3 - i)));
    data[6] = char(a.command < 0 ? request.command() : a.command);
    writeLE16(data, 7, quint16(a.article));
    if (a.receiptNumber)
        writeLE32(data, 12, state_.lastReceiptNumber);
    // The flags share byte 15 with the top byte of the receipt number, so an answer must not carry
    // both; the handlers here set one or neither.
    if (a.flags)
        data[15] = char(a.flags);
    return binaryAnswer(request, a.flags ? kAnswerWithArticle : kAnswer, data);
}

// Answers as if a status query had been sent, whatever the request was. Receipt and free-text ends
// send it as a second frame, after the state has changed.
QByteArray PrinterSim::statusReport(const ParsedBinaryFrame& request) const
{
    return answer(request, {0xFF, 0, 0, 0, true, kStatus});
}

Simulator::Outcome PrinterSim::executeBinary(const ParsedBinaryFrame& r)
{
    switch (r.command()) {
    case kSignOn: return signOn(r);
    case kSale: return saleLine(r);
    case kVoid: return voidLine(r);
    case kPayment: return payment(r);
    case kEnd: return endOfReceipt(r);
    case kVoidReceipt: return voidReceipt(r);
    case kStatus: return status(r);
    case kFiscalMemory: return fiscalMemory(r);
    case kReport: return report(r);
    case kFreeTextBegin:
    case kFreeTextLine:
    case kFreeTextEnd: return freeText(r);
    case kWriteArticle: return writeArticle(r);
    case kDeleteArticles: return deleteArticles(r);
    case kClearTotals: return done(r);
    case kDrawer:
        ++state_.drawerOpenings;
        return done(r);
    case kDisplay: {
        const int line = quint8(r.data().at(0));
        if (line == 2)
            display_ = {QByteArray(), QByteArray()};
        else if (line < 2)
            display_[line] = upToZero(r.data().sliced(1));
        return done(r);
    }
    default: return refuse(r, kWrongCommand);
    }
}

Simulator::Outcome PrinterSim::executeText(const ParsedTextFrame& r)
{
    switch (r.command()) {
    case kTextInfo: return info();
    case kTextDateTime: return dateTime();
    case kTextTaxRates: return taxRates();
    case kTextReadArticle: return readArticle(readLE16(r.data(), 0));
    // Continues after the last article found: with articles 5 and 9, a read of 5 sets the cursor
    // to 5, and the next request looks from 6 and finds 9.
    case kTextArticle: return readArticle(readCursor_ + 1);
    case kTextOperator: return readOperator(r);
    default: return refuseText(r.command(), kRefusedParameter);
    }
}

QByteArray PrinterSim::refuseBinary(const ParsedBinaryFrame& request, const Refusal& refusal)
{
    // Such a refusal still stores the article or its new price and reports the flags, though no
    // line reaches the receipt. The 51 bytes are what takeArticle reads, the tax group at offset
    // 50 being the last.
    if (refusal.keepsArticle && request.command() == kSale && request.data().size() >= 51) {
        const auto [number, flags] = takeArticle(request.data());
        return answer(request, {0x00, refusal.errorMask, number, flags});
    }
    return answer(request, {0x00, refusal.errorMask});
}

QByteArray PrinterSim::refuseText(const ParsedTextFrame& request, const Refusal& refusal)
{
    return refuseText(request.command(), refusal.cause).answers.front();
}

// The refusal names the refused command first and the cause third, with a zero between them.
Simulator::Outcome PrinterSim::refuseText(std::uint8_t command, std::uint8_t code) const
{
    const char data[3] = {char(command), 0, char(code)};
    return refused(textFrame(kTextRefused, QByteArrayView(data, 3)));
}

// Needs a printer that is Ready or without an operator, and no daily report outstanding; report()
// with type 0 clears that block. Missing paper is tested first and so hides the other causes.
Simulator::Outcome PrinterSim::signOn(const ParsedBinaryFrame& r)
{
    if (state_.paperOut)
        return refuse(r, kPaperOut);
    if (state_.dailyReportDue || !(printerState_ == NoOperator || printerState_ == Ready))
        return refuse(r, kWrongState);
    // Signing the operator on opens the receipt, or with receiptOnFirstLine only readies it.
    state_.receipt = SimReceipt{quint8(r.data().at(0)), {}, {}};
    printerState_ = options().receiptOnFirstLine ? Ready : ReceiptOpen;
    return done(r);
}

// Reads article number at 0, barcode at 2, quantity at 9, name at 13, price at 46 and tax group at
// 50. The article table is touched after the last check, so that a line refused here creates no
// article.
Simulator::Outcome PrinterSim::saleLine(const ParsedBinaryFrame& r)
{
    if (state_.paperOut)
        return refuse(r, kPaperOut);
    // Ready alone is not enough, since it is also the state after a finished receipt, when
    // state_.receipt is empty and must not be dereferenced below.
    const bool opens = options().receiptOnFirstLine && printerState_ == Ready && state_.receipt;
    if (printerState_ != ReceiptOpen && !opens)
        return refuse(r, kWrongState);
    const QByteArrayView d = r.data();
    const int number = readLE16(d, 0);
    const std::int64_t quantity = readLE32(d, 9);
    const std::int64_t price = std::int32_t(readLE32(d, 46));
    if (quantity == 0 || price == 0)
        return refuse(r, kZeroPriceOrQuantity);
    // Number 0 passes, as it asks takeArticle to assign one.
    if (number > kLastArticle)
        return refuse(r, kBadArticleNumber);
    if (!lineInDeviceRange(*state_.receipt, quantity, lineAmount(price, quantity)))
        return refuse(r, kAmountTooLarge);

    // The line is recorded under the number takeArticle returns, not the one sent, so that a later
    // void finds it by the number given in the answer.
    const auto [sold, flags] = takeArticle(d);
    printerState_ = ReceiptOpen;
    state_.receipt->lines.append({sold, quantity, lineAmount(price, quantity), QByteArray(d.sliced(2, 7).data(), 7)});
    return {{answer(r, {0xFF, 0, sold, flags})}};
}

// Returns the article number in use and the flags for the answer: 0x07 for a created article, 0x02
// for a changed price, 0 when nothing changed. For a known article the name, tax group and barcode
// sent with the line are ignored.
std::pair<int, std::uint8_t> PrinterSim::takeArticle(QByteArrayView d)
{
    // An article the printer does not know is created (under the next free number when the
    // line carries none); a known one sold at another price takes the new price.
    int number = readLE16(d, 0);
    const std::int64_t price = std::int32_t(readLE32(d, 46));
    std::uint8_t flags = 0;
    if (number == 0)
        number = state_.articles.empty() ? 1 : state_.articles.rbegin()->first + 1;
    auto it = state_.articles.find(number);
    if (it == state_.articles.end()) {
        state_.articles.emplace(number, SimArticle{upToZero(d.sliced(13, 32)), price, quint8(d.at(50)),
                                                   QByteArray(d.sliced(2, 7).data(), 7)});
        flags = 0x07;
    } else if (it->second.price != price) {
        it->second.price = price;
        flags = 0x02;
    }
    return {number, flags};
}

// Appends a line with negative quantity and amount instead of removing the sold one: voiding 1000
// of 3000 leaves the 3000 line and adds one of -1000. The price sits at offset 13 because a void
// carries no name.
Simulator::Outcome PrinterSim::voidLine(const ParsedBinaryFrame& r)
{
    if (state_.paperOut)
        return refuse(r, kPaperOut);
    if (printerState_ != ReceiptOpen)
        return refuse(r, kWrongState);
    const QByteArrayView d = r.data();
    const int number = readLE16(d, 0);
    const std::int64_t quantity = readLE32(d, 9);
    const std::int64_t price = std::int32_t(readLE32(d, 13));
    // A void takes back what was sold of the article under the same barcode.
    const QByteArray barcode(d.sliced(2, 7).data(), 7);
    if (quantity == 0 || state_.receipt->soldQuantity(number, barcode) < quantity)
        return refuse(r, kVoidNotFound);
    if (!lineInDeviceRange(*state_.receipt, quantity, lineAmount(price, -quantity)))
        return refuse(r, kAmountTooLarge);
    state_.receipt->lines.append({number, -quantity, lineAmount(price, -quantity), barcode});
    return done(r, number);
}

// Takes payments until nothing is due. The first one moves the state off ReceiptOpen, and from
// then on sale and void lines are refused.
Simulator::Outcome PrinterSim::payment(const ParsedBinaryFrame& r)
{
    if (state_.paperOut)
        return refuse(r, kPaperOut);
    if (!(printerState_ == ReceiptOpen || printerState_ == Paying) || state_.receipt->lines.isEmpty())
        return refuse(r, kWrongState);
    const QByteArrayView d = r.data();
    const int type = quint8(d.at(0));
    // Whole units in four bytes, hundredths in the fifth: 12 and 50 give 1250. The widening comes
    // before the multiplication because a large 32-bit value times 100 would overflow.
    const std::int64_t amount = std::int64_t(readLE32(d, 1)) * 100 + quint8(d.at(5));
    if (type > 2)
        return refuse(r, kWrongPaymentType);
    if (amount > MaxAmountHundredths)
        return refuse(r, kAmountTooLarge);
    // Type 0 is cash and may exceed what is due; the others may not. With 10.00 due, 10.01 in cash
    // ends in Paid, while 10.01 of type 1 is refused.
    if (type != 0 && amount > state_.receipt->due())
        return refuse(r, kNonCashOverTotal);
    state_.receipt->payments.append({type, amount});
    printerState_ = state_.receipt->due() > 0 ? Paying : Paid;
    return done(r);
}

// Accepted at any stage of a receipt, even before a payment. No payment is added for a remainder,
// so the payments in the journal can come to less than the lines.
Simulator::Outcome PrinterSim::endOfReceipt(const ParsedBinaryFrame& r)
{
    if (state_.paperOut)
        return refuse(r, kPaperOut);
    if (!inReceipt(printerState_))
        return refuse(r, kWrongState);
    // What is still due is taken as cash; a receipt without lines closes without a number.
    if (!state_.receipt->lines.isEmpty()) {
        // The number is raised before it is journalled: after receipt 41, both the journal entry
        // and the status report carry 42.
        ++state_.lastReceiptNumber;
        ++state_.receiptsSinceDailyReport;
        state_.journal.append({state_.lastReceiptNumber, *state_.receipt});
    }
    state_.receipt.reset();
    // Must precede the answers, which both report the state: the host is to see Ready.
    printerState_ = Ready;
    return {{done(r).answers.front(), statusReport(r)}};
}

// Drops the receipt without a number or a journal entry, so the status report repeats the previous
// receipt's number. Articles its lines created stay in the table. Unlike the end of a receipt,
// this works without paper.
Simulator::Outcome PrinterSim::voidReceipt(const ParsedBinaryFrame& r)
{
    if (!inReceipt(printerState_))
        return refuse(r, kWrongState);
    state_.receipt.reset();
    printerState_ = Ready;
    return {{done(r).answers.front(), statusReport(r)}};
}

Simulator::Outcome PrinterSim::status(const ParsedBinaryFrame& r)
{
    if (state_.paperOut)
        return refuse(r, kPaperOut);
    // For as many queries as busyAnswers_ counts, the answer shows busyState_ in place of the real
    // state, which itself does not change. A query refused for lack of paper does not use one up.
    if (busyAnswers_ > 0) {
        --busyAnswers_;
        return {{answer(r, {0xFF, 0, 0, 0, true, -1, busyState_})}};
    }
    return {{answer(r, {0xFF, 0, 0, 0, true})}};
}

Simulator::Outcome PrinterSim::fiscalMemory(const ParsedBinaryFrame& r)
{
    QByteArray data(16, '\0');
    data[0] = 7;
    // The daily report count goes out in 16 bits, low byte first.
    writeLE16(data, 6, quint16(state_.dailyReports));
    return {{binaryAnswer(r, kFiscalMemoryAnswer, data)}};
}

Simulator::Outcome PrinterSim::report(const ParsedBinaryFrame& r)
{
    if (state_.paperOut)
        return refuse(r, kPaperOut);
    // The receipt a sign-on opened holds nothing yet: the report may run, and ends it.
    const bool signedOnOnly = printerState_ == ReceiptOpen && state_.receipt && state_.receipt->lines.isEmpty()
                              && state_.receipt->payments.isEmpty();
    if ((inReceipt(printerState_) && !signedOnOnly) || printerState_ == FreeText || printerState_ == FreeTextToEnd)
        return refuse(r, kWrongState);
    // Also drops a receipt that a sign-on merely readied, so the next sale needs a new sign-on.
    state_.receipt.reset();
    // Type 0 is the daily report, which counts up and lets operators sign on again; other types
    // leave the counters alone.
    if (r.data().at(0) == 0) {
        ++state_.dailyReports;
        state_.receiptsSinceDailyReport = 0;
        state_.dailyReportDue = false;
    }
    printerState_ = Ready;
    return done(r);
}

// Begin needs a printer outside receipts and free text, a line needs FreeText, and the end is
// taken from FreeText or FreeTextToEnd. Begin and line both leave the state at FreeText, so any
// number of lines may follow.
Simulator::Outcome PrinterSim::freeText(const ParsedBinaryFrame& r)
{
    if (state_.paperOut)
        return refuse(r, kPaperOut);
    const bool begin = r.command() == kFreeTextBegin;
    if (begin ? (inReceipt(printerState_) || printerState_ == FreeText || printerState_ == FreeTextToEnd)
              : !(printerState_ == FreeText || (printerState_ == FreeTextToEnd && r.command() == kFreeTextEnd)))
        return refuse(r, kWrongState);
    if (r.command() != kFreeTextEnd) {
        printerState_ = FreeText;
        return done(r);
    }
    printerState_ = Ready;
    return {{done(r).answers.front(), statusReport(r)}};
}

// Replaces the whole article, where a sale changes just the price of a known one. Number 0 is
// refused, as no number is assigned here. The offsets differ from a sale line: name at 9, price at
// 42, tax group at 46.
Simulator::Outcome PrinterSim::writeArticle(const ParsedBinaryFrame& r)
{
    const QByteArrayView d = r.data();
    const int number = readLE16(d, 0);
    if (number < 1 || number > kLastArticle || d.size() < 48)
        return refuse(r, kBadArticleNumber);
    state_.articles[number] = SimArticle{upToZero(d.sliced(9, 32)), std::int32_t(readLE32(d, 42)), quint8(d.at(46)),
                                         QByteArray(d.sliced(2, 7).data(), 7)};
    return done(r, number);
}

Simulator::Outcome PrinterSim::deleteArticles(const ParsedBinaryFrame& r)
{
    if (inReceipt(printerState_))
        return refuse(r, kWrongState);
    const int from = readLE16(r.data(), 0);
    const int to = readLE16(r.data(), 2);
    // Both ends are included: 10 to 20 also removes articles 10 and 20. A range that holds no
    // article is still answered as done.
    state_.articles.erase(state_.articles.lower_bound(from), state_.articles.upper_bound(to));
    return done(r);
}

Simulator::Outcome PrinterSim::info()
{
    // 3-8 the factory number in digits, 79 0xCC once the printer is fiscalised.
    QByteArray data(80, '\0');
    // The positions above count from the start of the frame, three more than the index into data.
    // A short number is padded, 1234 becoming 001234, and a longer one keeps its first six
    // characters.
    data.replace(0, 6, options_.factoryNumber.rightJustified(6, QLatin1Char('0')).left(6).toLatin1());
    data[76] = char(state_.fiscalised ? 0xCC : 0x00);
    return {{textFrame(kTextInfo, data)}};
}

Simulator::Outcome PrinterSim::dateTime()
{
    const QDateTime now = scheduler_.currentDateTime();
    // Plain binary values, not digits. Qt counts Monday as 1 to Sunday as 7, so the remainder
    // turns Sunday into 0; the year counts from 1900, making 2024 go out as 124.
    const QByteArray data = QByteArray()
        .append(char(now.time().second())).append(char(now.time().minute())).append(char(now.time().hour()))
        .append(char(now.date().dayOfWeek() % 7)).append(char(now.date().day())).append(char(now.date().month()))
        .append(char(now.date().year() - 1900));
    return {{textFrame(kTextDateTime, data)}};
}

Simulator::Outcome PrinterSim::taxRates()
{
    QByteArray data;
    // Nine values, low byte first: 2000 goes out as D0 07.
    for (int i = 0; i < 9; ++i)
        writeLE16(data, 2 * i, state_.taxRates[i] < 0 ? 0xFFFF : quint16(state_.taxRates[i]));
    return {{textFrame(kTextTaxRates, data)}};
}

// Sends the first article at or above the number asked for, so the host must look at the number in
// the answer: asking for 3 with 5 as the next one returns 5. Past the last article the data is all
// zeros and the cursor stays put, so asking again gives the same empty answer.
Simulator::Outcome PrinterSim::readArticle(int from)
{
    QByteArray data(49, '\0');
    const auto it = state_.articles.lower_bound(std::max(from, 1));
    if (it != state_.articles.end()) {
        readCursor_ = it->first;
        const SimArticle& a = it->second;
        writeLE16(data, 0, quint16(it->first));
        data.replace(2, 33, fixedField(a.name, 33));
        writeLE32(data, 36, quint32(a.price));
        data[41] = char(a.taxGroup);
        // Sales and article writes store barcodes of exactly 7 bytes, which keeps the data at 49.
        data.replace(42, 7, a.barcode);
    }
    return {{textFrame(kTextArticle, data)}};
}

Simulator::Outcome PrinterSim::readOperator(const ParsedTextFrame& r)
{
    const int n = quint8(r.data().at(0));
    if (n < 1 || n > 64)
        return refuseText(kTextOperator, kRefusedParameter);
    QByteArray data(33, '\0');
    data[0] = char(n);
    const auto it = state_.operators.find(n);
    if (it == state_.operators.end())
        data[1] = data[2] = char(0xFF);
    else
        data.replace(1, 32, fixedField(it->second.name, 32));
    return {{textFrame(kTextOperator, data)}};
}

// Words a frame for display, requests and answers alike. The start byte decides which command
// table applies.
QString PrinterSim::describe(const QByteArray& frame) const
{
    if (frame.startsWith(kTextFrameStart)) {
        switch (parseTextFrame(frame).command()) {
        case kTextInfo: return QStringLiteral("text: info");
        case kTextDateTime: return QStringLiteral("text: date and time");
        case kTextTaxRates: return QStringLiteral("text: tax rates");
        case kTextReadArticle: return QStringLiteral("text: article read");
        case kTextArticle: return QStringLiteral("text: article / next article");
        case kTextOperator: return QStringLiteral("text: operator");
        case kTextRefused: return QStringLiteral("text: refused");
        default: return QStringLiteral("text: command 0x%1").arg(parseTextFrame(frame).command(), 2, 16, QChar('0'));
        }
    }
    const ParsedBinaryFrame f = parseBinaryFrame(frame);
    static const std::map<int, const char*> names = {
        {kSignOn, "sign-on"}, {kSale, "sale line"}, {kVoid, "void line"}, {kFreeTextLine, "free-text line"},
        {kFreeTextEnd, "free-text end"}, {kFreeTextBegin, "free-text begin"}, {kReport, "report"},
        {kPayment, "payment"}, {kEnd, "end of receipt"}, {kVoidReceipt, "void receipt"}, {kStatus, "status"},
        {kFiscalMemory, "fiscal-memory info"}, {kDeleteArticles, "delete articles"},
        {kClearTotals, "clear totals"}, {kWriteArticle, "write article"}, {kDrawer, "drawer"},
        {kDisplay, "display"}};
    const QByteArrayView d = f.data();
    const bool isAnswer = f.command() == kAnswer || f.command() == kAnswerWithArticle;
    // This answer holds the daily report count at offset 6, where the general answers hold a
    // command, so it gets a fixed text.
    if (f.command() == kFiscalMemoryAnswer)
        return QStringLiteral("fiscal-memory information");
    // A general answer is named after the command it answers, for example "sale line: done, state"
    // and the state number.
    const int command = isAnswer && d.size() > 6 ? quint8(d.at(6)) : f.command();
    const auto it = names.find(command);
    QString name = it == names.end() ? QStringLiteral("command 0x%1").arg(command, 2, 16, QChar('0'))
                                     : QString::fromLatin1(it->second);
    if (isAnswer)
        name += quint8(d.at(0)) == 0xFF ? QStringLiteral(": done, state %1").arg(quint8(d.at(1)))
                                        : QStringLiteral(": refused, state %1").arg(quint8(d.at(1)));
    return name;
}

} // namespace kasomir
