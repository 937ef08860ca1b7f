#pragma once

#include "sim/Simulator.h"

namespace kasomir {

// The cash registers of model codes 1 and 5: binary frames only (device type 1, address 0x11).
// Every bill step is answered 0x1F (byte 9 0xFF = refused, byte 10 the cause) except the payment
// that completes the receipt, which closes it and is answered 0x1C with the fiscal receipt number.
class CashRegisterSim : public Simulator {
public:
    // The command codes and limits in which the two models differ.
    struct Codes {
        int model;
        std::uint8_t sale;
        std::uint8_t voidLine;
        std::uint8_t payment;
        int lastArticle;
    };

    // Refusal causes (byte 10 of a refused 0x1F).
    static constexpr std::uint8_t kCausePaper = 0x40;
    static constexpr std::uint8_t kCauseSale = 0x08;
    static constexpr std::uint8_t kCauseRange = 0x02;
    static constexpr std::uint8_t kCauseDailyReport = 0x10;

    CashRegisterSim(Scheduler& scheduler, const SimOptions& options, const Codes& codes);

    int model() const override { return codes_.model; }
    QString describe(const QByteArray& frame) const override;

    // The 56 data bytes of an article as the article read answers it (the write's layout).
    QByteArray articleRecord(int number) const;

protected:
    Outcome executeBinary(const ParsedBinaryFrame& request) override;
    Outcome executeText(const ParsedTextFrame& request) override;
    QByteArray refuseBinary(const ParsedBinaryFrame& request, const Refusal& refusal) override;
    QByteArray refuseText(const ParsedTextFrame& request, const Refusal& refusal) override;

private:
    Outcome fiscalMemory(const ParsedBinaryFrame& request);
    Outcome opening(const ParsedBinaryFrame& request);
    Outcome saleLine(const ParsedBinaryFrame& request, bool isVoid);
    Outcome payment(const ParsedBinaryFrame& request);
    Outcome drawer(const ParsedBinaryFrame& request);
    Outcome readArticle(const ParsedBinaryFrame& request);
    Outcome writeArticle(const ParsedBinaryFrame& request);
    Outcome readOperator(const ParsedBinaryFrame& request);
    Outcome readTaxRate(const ParsedBinaryFrame& request);

    QByteArray ack(const ParsedBinaryFrame& request) const;
    Outcome refuse(const ParsedBinaryFrame& request, std::uint8_t cause) const;

    Codes codes_;
    int signedOn_ = -1; // the operator of the last accepted opening; -1 before one
};

class LumarSim : public CashRegisterSim {
public:
    LumarSim(Scheduler& scheduler, const SimOptions& options);
};

class ZenroSim : public CashRegisterSim {
public:
    ZenroSim(Scheduler& scheduler, const SimOptions& options);
};

} // namespace kasomir
