#pragma once

#include "sim/Simulator.h"

#include "core/VirtualScheduler.h"
#include "device/Frames.h"

#include <QByteArray>
#include <QList>

namespace kasomir::test {

inline constexpr auto kFactory = u"123450";

inline SimOptions simOptions(bool fiscalised = true)
{
    SimOptions o;
    o.factoryNumber = QString::fromUtf16(kFactory);
    o.fiscalised = fiscalised;
    return o;
}

inline QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// A request of the program to a device of the given model code.
inline QByteArray request(int model, int sequence, quint8 command, const QByteArray& data = {})
{
    return binaryFrame(frameAddress(model), kFactory, sequence, command, data);
}

// The frame with its check bytes and end added to the given head and data (hex).
inline QByteArray framed(const char* headAndData)
{
    QByteArray f = hex(headAndData);
    const qsizetype n = f.size() - 1;
    f.append(char(CRC1(f, n))).append(char(CRC2(f, n))).append(char(0x0D));
    return f;
}

// What the program sees of a simulator: every chunk it sent, on the virtual clock.
struct SimWire {
    VirtualScheduler clock;
    QList<QByteArray> chunks;

    void attach(Simulator& sim)
    {
        sim.setOutput([this](const QByteArray& bytes) { chunks.append(bytes); });
    }
    QByteArray received() const { return chunks.join(); }
    // Sends the bytes, lets the device answer and returns everything it sent meanwhile.
    QByteArray exchange(Simulator& sim, const QByteArray& bytes, int waitMs = 200)
    {
        chunks.clear();
        sim.feed(bytes);
        clock.advance(waitMs);
        return received();
    }
};

// The byte at a frame offset, as a number.
inline int at(const QByteArray& frame, int i) { return quint8(frame.at(i)); }

} // namespace kasomir::test
