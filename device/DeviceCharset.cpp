#include "DeviceCharset.h"

#include <array>
#include <vector>

namespace kasomir {

namespace {

// A run of consecutive device bytes whose Windows-1251 bytes are consecutive too.
struct Run {
    quint8 device;
    quint8 cp1251;
    quint8 count;
};

// Capitals and small letters follow the Russian order of Windows-1251, the Serbian letters
// standing in the places of Й Щ Ъ Ь Ю Я.
constexpr Run kRuns[] = {
    {0x5B, 0x5C, 1}, // backslash
    {0x5C, 0x5D, 1}, // ]
    {0x5D, 0x5E, 1}, // ^
    {0x5E, 0x5B, 1}, // [
    {0x5F, 0x40, 1}, // @
    {0x60, 0xB9, 1}, // numero sign
    {0x7B, 0x7C, 1}, // |
    {0x7C, 0x7D, 1}, // }
    {0x7D, 0x7E, 1}, // ~
    {0x7E, 0x7B, 1}, // {
    {0x7F, 0x60, 1}, // grave accent
    {0x80, 0xC0, 9}, // А .. И
    {0x89, 0xA3, 1}, // Ј
    {0x8A, 0xCA, 15}, // К .. Ш
    {0x99, 0x8F, 1}, // Џ
    {0x9A, 0x80, 1}, // Ђ
    {0x9B, 0xDB, 1}, // Ы
    {0x9C, 0x8E, 1}, // Ћ
    {0x9D, 0xDD, 1}, // Э
    {0x9E, 0x8C, 1}, // Њ
    {0x9F, 0x8A, 1}, // Љ
    {0xA0, 0xE0, 9}, // а .. и
    {0xA9, 0xBC, 1}, // ј
    {0xAA, 0xEA, 15}, // к .. ш
    {0xB9, 0x9F, 1}, // џ
    {0xBA, 0x90, 1}, // ђ
    {0xBB, 0xFB, 1}, // ы
    {0xBC, 0x9E, 1}, // ћ
    {0xBD, 0xFD, 1}, // э
    {0xBE, 0x9C, 1}, // њ
    {0xBF, 0x9A, 1}, // љ
};

const std::vector<DeviceCharPair>& pairs()
{
    static const std::vector<DeviceCharPair> table = [] {
        std::vector<DeviceCharPair> t;
        for (const Run& run : kRuns)
            for (int k = 0; k < run.count; ++k)
                t.push_back({static_cast<quint8>(run.device + k), static_cast<quint8>(run.cp1251 + k)});
        return t;
    }();
    return table;
}

using ByteMap = std::array<quint8, 256>;

ByteMap identity()
{
    ByteMap map;
    for (int b = 0; b < 256; ++b)
        map[b] = static_cast<quint8>(b);
    return map;
}

const ByteMap& toDevice()
{
    static const ByteMap map = [] {
        ByteMap m = identity();
        for (const DeviceCharPair& p : pairs())
            m[p.cp1251] = p.device;
        return m;
    }();
    return map;
}

const ByteMap& fromDevice()
{
    static const ByteMap map = [] {
        ByteMap m = identity();
        for (const DeviceCharPair& p : pairs())
            m[p.device] = p.cp1251;
        return m;
    }();
    return map;
}

QByteArray translate(QByteArrayView bytes, const ByteMap& map)
{
    QByteArray out(bytes.size(), '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = static_cast<char>(map[static_cast<quint8>(bytes[i])]);
    return out;
}

} // namespace

std::span<const DeviceCharPair> deviceCharsetTable()
{
    return pairs();
}

QByteArray kodiraj(QByteArrayView cp1251)
{
    return translate(cp1251, toDevice());
}

QByteArray dekodiraj(QByteArrayView device)
{
    return translate(device, fromDevice());
}

} // namespace kasomir
