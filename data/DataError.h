#pragma once

#include <QString>

#include <stdexcept>

namespace kasomir {

// A failure of the database or of the dataset layer; message() is the text to report.
class DataError : public std::runtime_error {
public:
    explicit DataError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The text every duplicate of a unique key is reported with, on both database kinds.
inline QString keyViolationText() { return QStringLiteral("Key violation."); }

} // namespace kasomir
