#pragma once

#include "sim/Simulator.h"

#include <utility>

namespace kasomir {

// The fiscal printer (model code 4): binary commands (device type 4, address 0x01) answered with
// a command answer (class 0x20, or 0x22 when a sale line created or changed an article; byte 9
// 0xFF = executed, 10 the printer state, 11-14 the error mask, 15 the command answered, 16-17 an
// article number, 21-24 the last fiscal receipt number, 24 the article flags of a sale line), and
// text requests answered with text answers (0xF5 for a refusal). After it closes a receipt (end
// or void) or a free-text document it sends a status answer of its own.
class PrinterSim : public Simulator {
public:
    enum State : std::uint8_t {
        NoOperator = 0,
        Ready = 1,
        ReceiptOpen = 2,
        Paying = 3,
        Paid = 4,
        FreeText = 30,
        FreeTextToEnd = 31, // a free-text document that only its end may follow
    };

    // Error mask bits of a refused command.
    static constexpr std::uint32_t kPaperOut = 1u << 3;
    static constexpr std::uint32_t kWrongCommand = 1u << 8;
    static constexpr std::uint32_t kBadArticleNumber = 1u << 11;
    static constexpr std::uint32_t kZeroPriceOrQuantity = 1u << 12;
    static constexpr std::uint32_t kAmountTooLarge = 1u << 13;
    static constexpr std::uint32_t kVoidNotFound = 1u << 18;
    static constexpr std::uint32_t kWrongPaymentType = 1u << 22;
    static constexpr std::uint32_t kNonCashOverTotal = 1u << 23;
    static constexpr std::uint32_t kWrongState = 1u << 25;

    PrinterSim(Scheduler& scheduler, const SimOptions& options);

    int model() const override { return 4; }
    QString describe(const QByteArray& frame) const override;

    State printerState() const { return printerState_; }
    void setPrinterState(State s) { printerState_ = s; }
    // The next `answers` status requests find the printer busy in this state (10-13 or
    // 20-22): they are answered with it and change nothing.
    void setBusy(std::uint8_t state, int answers)
    {
        busyState_ = state;
        busyAnswers_ = answers;
    }
    const QList<QByteArray>& displayLines() const { return display_; }
    // Back from a power loss the printer is ready: no receipt or free-text document is open (a
    // sale line waits for the next sign-on) and no busy state is pending.
    void powerLoss() override;

protected:
    Outcome executeBinary(const ParsedBinaryFrame& request) override;
    Outcome executeText(const ParsedTextFrame& request) override;
    QByteArray refuseBinary(const ParsedBinaryFrame& request, const Refusal& refusal) override;
    QByteArray refuseText(const ParsedTextFrame& request, const Refusal& refusal) override;

private:
    Outcome signOn(const ParsedBinaryFrame& request);
    Outcome saleLine(const ParsedBinaryFrame& request);
    Outcome voidLine(const ParsedBinaryFrame& request);
    Outcome payment(const ParsedBinaryFrame& request);
    Outcome endOfReceipt(const ParsedBinaryFrame& request);
    Outcome voidReceipt(const ParsedBinaryFrame& request);
    Outcome status(const ParsedBinaryFrame& request);
    Outcome fiscalMemory(const ParsedBinaryFrame& request);
    Outcome report(const ParsedBinaryFrame& request);
    Outcome freeText(const ParsedBinaryFrame& request);
    Outcome writeArticle(const ParsedBinaryFrame& request);
    Outcome deleteArticles(const ParsedBinaryFrame& request);

    Outcome info();
    Outcome dateTime();
    Outcome taxRates();
    Outcome readArticle(int from);
    Outcome readOperator(const ParsedTextFrame& request);

    struct Answer {
        std::uint8_t result = 0xFF;
        std::uint32_t mask = 0;
        int article = 0;
        std::uint8_t flags = 0;
        bool receiptNumber = false;
        int command = -1; // the command answered; -1 for the request's own
        int state = -1;   // the printer state told; -1 for the printer's own
    };
    // A sale line's article: the number it is sold under (the next free one for number 0),
    // created or repriced from the line; the article flags of the answer.
    std::pair<int, std::uint8_t> takeArticle(QByteArrayView saleData);
    QByteArray answer(const ParsedBinaryFrame& request, const Answer& a) const;
    Outcome done(const ParsedBinaryFrame& request, int article = 0) const { return {{answer(request, {0xFF, 0, article})}}; }
    Outcome refuse(const ParsedBinaryFrame& request, std::uint32_t mask) const
    {
        return refused(answer(request, {0x00, mask}));
    }
    Outcome refuseText(std::uint8_t command, std::uint8_t code) const;
    // The status answer the printer sends by itself after closing a document.
    QByteArray statusReport(const ParsedBinaryFrame& request) const;

    State printerState_ = NoOperator;
    std::uint8_t busyState_ = 0;
    int busyAnswers_ = 0;
    int readCursor_ = 0;
    QList<QByteArray> display_ = {QByteArray(), QByteArray()};
};

} // namespace kasomir
