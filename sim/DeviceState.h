#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <array>
#include <cstdint>
#include <map>
#include <optional>

namespace kasomir {

// One article of a device's table. The name is kept as the bytes the program wrote (the device's
// own character set where the model uses one), without the zero fill.
struct SimArticle {
    QByteArray name;
    std::int64_t price = 0; // hundredths
    int taxGroup = 0;
    QByteArray barcode = QByteArray(7, char(0xFF)); // bcd7 as written
};

struct SimOperator {
    QByteArray name; // device bytes, without fill
    std::uint32_t code = 0;
};

struct SimReceiptLine {
    int article = 0;
    std::int64_t quantity = 0; // thousandths, negative on a void line
    std::int64_t amount = 0;   // hundredths, negative on a void line
    QByteArray barcode;        // bcd7 the line carried (the fiscal printer's lines only)
};

struct SimPayment {
    int type = 0;            // 0 cash, 1 cheque, 2 card
    std::int64_t amount = 0; // hundredths
};

// The receipt the device holds open between its opening and its closing.
struct SimReceipt {
    int operatorNumber = 0;
    QList<SimReceiptLine> lines;
    QList<SimPayment> payments;

    std::int64_t total() const;
    std::int64_t paid() const;
    std::int64_t due() const { return total() - paid(); }
    std::int64_t soldQuantity(int article) const;
    // The same, of the lines that carried the given barcode.
    std::int64_t soldQuantity(int article, const QByteArray& barcode) const;
};

// A receipt the device closed, under its fiscal receipt number.
struct SimClosedReceipt {
    std::uint32_t number = 0;
    SimReceipt receipt;
};

// What a simulated device keeps between requests. Tests read and change it directly.
struct DeviceState {
    bool fiscalised = true;
    bool paperOut = false;       // printing commands are refused until it is cleared
    bool dailyReportDue = false; // the device asks for the daily report before it sells on
    std::uint32_t lastReceiptNumber = 0; // the last fiscal receipt issued
    int dailyReports = 0;                // daily reports written to the fiscal memory
    int receiptsSinceDailyReport = 0;
    int drawerOpenings = 0;
    std::optional<SimReceipt> receipt;
    QList<SimClosedReceipt> journal; // every receipt closed with lines, in order
    std::map<int, SimArticle> articles;
    std::map<int, SimOperator> operators;
    std::array<int, 9> taxRates{}; // hundredths of a percent; -1 = the group has no rate
};

// The device's line amount: price (hundredths) x quantity (thousandths), rounded to hundredths.
std::int64_t lineAmount(std::int64_t price, std::int64_t quantity);

// A line of that quantity (thousandths) and amount (hundredths) is within what the device's
// fields take: the quantity itself, and the receipt's total with the line.
bool lineInDeviceRange(const SimReceipt& receipt, std::int64_t quantity, std::int64_t amount);

} // namespace kasomir
