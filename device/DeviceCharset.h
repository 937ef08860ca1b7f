#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <span>

namespace kasomir {

// The character set in which the model-1 and model-5 cash registers (and the binary protocol of
// the model-3 one) keep names. Both directions work byte by byte over Windows-1251 bytes; a byte
// the table does not list passes unchanged, so the output is as long as the input.

struct DeviceCharPair {
    quint8 device;
    quint8 cp1251;
};

// Every pair of the table, for those who need it whole (a device simulator, tests).
std::span<const DeviceCharPair> deviceCharsetTable();

// Windows-1251 bytes -> device bytes (names written to models 1 and 5).
QByteArray kodiraj(QByteArrayView cp1251);
// Device bytes -> Windows-1251 bytes (names read from models 1, 3 and 5).
QByteArray dekodiraj(QByteArrayView device);

} // namespace kasomir
