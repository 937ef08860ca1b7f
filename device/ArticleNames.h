#pragma once

#include <QByteArray>
#include <QStringView>

namespace kasomir {

// The name field of an article in a device request, by device model code:
//   4     up to 32 characters, zero-filled to 32 bytes, then a zero byte         (33 bytes)
//   1, 5  kodiraj of up to 36 characters, zero-filled to 36 bytes, then 0xFF;
//         an empty name is 37 bytes 0xFF                                          (37 bytes)
//   2     up to 37 characters, zero-filled, then a zero byte (text protocol)     (38 bytes)
//   3     characters 1-18 zero-filled, a zero byte, characters 19-36 likewise,
//         a zero byte                                                             (38 bytes)
// The name is turned into Windows-1251 first. Throws std::invalid_argument for another code.
QByteArray articleNameField(int modelKase, QStringView naziv);

} // namespace kasomir
