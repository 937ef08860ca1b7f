#pragma once

#include "sim/Simulator.h"

namespace kasomir {

// The Mirast cash register (model codes 2 and 3): one device that answers both its text protocol
// (programming mode, status, text article reads and writes) and its binary protocol (device type
// 2, address 0x11: log-on, bill steps, fiscal-memory read, binary article read and write). Every
// binary command but the two reads is answered with the generic 0x20, byte 9 0xFF = accepted.
//
// Firmware: the current firmware speaks the binary protocol at all times and is what the program
// calls code 3. The older firmware (`textFirmware`) comes up in its setup state, in which it
// ignores binary frames; leaving programming mode puts it in the sales state, where it signs on
// and sells in binary but refuses the binary article read and write, so that it stays code 2.
class MirastSim : public Simulator {
public:
    MirastSim(Scheduler& scheduler, const SimOptions& options, bool textFirmware = false);

    int model() const override { return 2; }
    QString describe(const QByteArray& frame) const override;

    bool programmingMode() const { return programming_; }
    bool textFirmware() const { return textFirmware_; }

protected:
    Outcome executeBinary(const ParsedBinaryFrame& request) override;
    Outcome executeText(const ParsedTextFrame& request) override;
    QByteArray refuseBinary(const ParsedBinaryFrame& request, const Refusal& refusal) override;
    QByteArray refuseText(const ParsedTextFrame& request, const Refusal& refusal) override;

private:
    Outcome logOn(const ParsedBinaryFrame& request);
    Outcome saleLine(const ParsedBinaryFrame& request, bool isVoid);
    Outcome payment(const ParsedBinaryFrame& request);
    Outcome endOfReceipt(const ParsedBinaryFrame& request);
    Outcome fiscalMemory(const ParsedBinaryFrame& request);
    Outcome readArticleBinary(const ParsedBinaryFrame& request);
    Outcome writeArticleBinary(const ParsedBinaryFrame& request);

    Outcome enterProgramming(const ParsedTextFrame& request);
    Outcome status(const ParsedTextFrame& request);
    Outcome leaveProgramming(const ParsedTextFrame& request);
    Outcome readArticleText(const ParsedTextFrame& request);
    Outcome writeArticleText(const ParsedTextFrame& request);

    QByteArray generic(const ParsedBinaryFrame& request, std::uint8_t result) const;
    Outcome refuse(const ParsedBinaryFrame& request) const { return refused(generic(request, 0x00)); }
    Outcome accept(const ParsedBinaryFrame& request) const { return {{generic(request, 0xFF)}}; }
    // The name as two lines of 18 bytes, each zero-filled, a zero byte after each.
    static QByteArray twoLines(const QByteArray& name);

    bool textFirmware_;
    bool salesState_;   // the older firmware answers binary frames only in its sales state
    bool programming_ = false;
    int signedOn_ = -1; // the operator of the last accepted log-on; -1 before one
};

} // namespace kasomir
