#pragma once

#include "device/books/KeptStep.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace kasomir {

// The acknowledged bill steps the database has not taken yet: the file "kasomir.pending" in the
// database folder. UTF-8 text, one line per step, in the order the device acknowledged them:
//
//   1<TAB>kind<TAB>model<TAB>BROJ<TAB>GODINA<TAB>time<TAB>table<TAB>SIFOPER<TAB>BRSTOLA<TAB>fiscal
//    <TAB>record<TAB>the record's 20 fields<TAB>check
//
// (one line; the first field is the line format). kind is KeptStep::Kind's number, time the
// moment the device acknowledged the step (ISO 8601 with milliseconds), table 1 for a table bill,
// fiscal the fiscal receipt number or empty, record 1 when the step carries a bill record, 0 when
// it does not (the fields then stay empty). The record's fields are racun's in their order: the
// numbers in decimal (doubles as the shortest text that reads back the same value), the two
// date-times in ISO 8601 or empty, the texts escaped. Each line ends with its check
// (core/CheckedLine.h): a line without its line feed or with a wrong check is what a program
// killed while writing left, and is passed over.
//
// A step is added (in one write, synced) before the program tells the cashier that the database
// refused it, and the file is removed once every step in it is booked.
class KeptStepsFile {
public:
    static constexpr auto kFileName = "kasomir.pending";

    explicit KeptStepsFile(QString folder);

    QString path() const;
    bool exists() const;

    // Adds the step at the end of the file and syncs it; the reason when it cannot, empty when it is kept.
    QString append(const KeptStep& step) const;

    struct Read {
        QVector<KeptStep> steps;
        // A line for the log about each line passed over.
        QStringList passedOver;
        // Why the file cannot be read; empty when it was.
        QString error;
    };
    // The steps in the file, in order; none without a file.
    Read read() const;

    // Leaves just these steps in the file (written whole, then put in its place), or removes
    // the file when there are none; the reason when it cannot, empty on success.
    QString keepOnly(const QVector<KeptStep>& steps) const;

    // One step as its line, with its line feed.
    static QByteArray line(const KeptStep& step);

private:
    QString folder_;
};

} // namespace kasomir
