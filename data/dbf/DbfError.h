#pragma once

#include <QString>

#include <stdexcept>

namespace kasomir {

// The one error of the DBF engine. Every failure (damaged file, value that does not fit its field,
// failed write) throws it; the message is plain English and begins with the file's path.
class DbfError : public std::runtime_error {
public:
    explicit DbfError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace kasomir
