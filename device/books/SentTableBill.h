#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <optional>

namespace kasomir {

// The table bill last sent to the device, as its queue held it: the bill, its table and its
// sale lines in the order they go to the device, each with the order line (STOST.RBR) it was
// billed from (0 for a line of its own, such as a cancelling line of an emptying bill). The
// books keep it when the bill's first line is booked, so that a bill the device closed while
// the program was not there to see it takes exactly its own order lines off the table.
struct SentTableBill {
    struct Line {
        qint32 rbr = 0;
        QString sifra;
        // Thousandths.
        qint64 kolicina = 0;
        bool storno = false;

        bool operator==(const Line&) const = default;
    };

    qint32 godina = 0;
    qint32 broj = 0;
    qint32 brstola = 0;
    QVector<Line> lines;

    bool operator==(const SentTableBill&) const = default;
};

// The file "kasomir.table" in the database folder: one line of tab-separated fields with its
// check (core/CheckedLine.h), UTF-8:
//
//   1<TAB>GODINA<TAB>BROJ<TAB>BRSTOLA<TAB>count, then per line <TAB>RBR<TAB>SIFRA<TAB>thousandths<TAB>storno
//
// Each bill's write replaces the last one's, synced before the bill's first line is booked. A
// line cut short or damaged (a program killed while writing) reads as no bill.
class SentTableBillFile {
public:
    static constexpr auto kFileName = "kasomir.table";

    explicit SentTableBillFile(QString folder);

    QString path() const;
    // Keeps the bill in place of the last one; the reason when it cannot, empty when it is kept.
    QString write(const SentTableBill& bill) const;
    // The bill kept; none without a file or with a damaged one.
    std::optional<SentTableBill> read() const;

private:
    QString folder_;
};

} // namespace kasomir
