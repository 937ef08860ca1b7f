#pragma once

#include <QByteArray>
#include <QtEndian>

#include <array>
#include <random>

namespace kasomir::test {

// Deterministic mutations of a valid sample, as a file or a device may damage it: bytes
// changed, inserted, removed or repeated, a count or length overwritten with a value near a
// boundary, the end cut off, line ends and NUL bytes put in. One seed gives one sequence.
class Mutator {
public:
    explicit Mutator(unsigned seed) : random_(seed) {}

    int below(int n) { return n <= 0 ? 0 : int(random_() % unsigned(n)); }

    QByteArray mutate(QByteArray bytes)
    {
        for (int k = below(3) + 1; k > 0; --k)
            once(bytes);
        return bytes;
    }

private:
    void once(QByteArray& b)
    {
        static constexpr std::array<char, 12> kBytes{'\0', '\r', '\n', ';', '"', '\t', '\\', '-', '.', ',',
                                                     char(0xFF), char(0x80)};
        static constexpr std::array<quint32, 10> kCounts{0u, 1u, 0x7Fu, 0xFFu, 0xFFFFu, 0x7FFFFFFFu, 0x80000000u,
                                                         0xFFFFFFFFu, 4000000000u, 65536u};
        const int size = int(b.size());
        switch (below(9)) {
        case 0: // a random byte
            if (size > 0)
                b[below(size)] = char(below(256));
            break;
        case 1: // a byte that means something to a reader
            if (size > 0)
                b[below(size)] = kBytes[size_t(below(int(kBytes.size())))];
            break;
        case 2: // bytes inserted
            b.insert(below(size + 1), QByteArray(below(8) + 1, char(below(256))));
            break;
        case 3: // a piece removed
            if (size > 0) {
                const int at = below(size);
                b.remove(at, below(size - at) + 1);
            }
            break;
        case 4: // a piece repeated
            if (size > 0) {
                const int at = below(size);
                b.insert(at, b.mid(at, below(64) + 1));
            }
            break;
        case 5: // a 32-bit count near a boundary, little-endian
            if (size >= 4) {
                const quint32 v = kCounts[size_t(below(int(kCounts.size())))] + quint32(below(3)) - 1u;
                qToLittleEndian<quint32>(v, b.data() + below(size - 3));
            }
            break;
        case 6: // a 16-bit length near a boundary
            if (size >= 2)
                qToLittleEndian<quint16>(quint16(kCounts[size_t(below(int(kCounts.size())))] + quint32(below(3)) - 1u),
                                         b.data() + below(size - 1));
            break;
        case 7: // cut off
            b.truncate(below(size + 1));
            break;
        default: // digits replaced by a long run of them, or by text that is no number
            if (size > 0) {
                static const QByteArray kTexts[] = {"inf", "nan", "-1", "1e308", QByteArray(400, '9'), "-0"};
                const int at = below(size);
                b.replace(at, below(8) + 1, kTexts[below(6)]);
            }
            break;
        }
    }

    std::mt19937 random_;
};

} // namespace kasomir::test
