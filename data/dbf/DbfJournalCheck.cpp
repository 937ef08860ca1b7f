/*
 * Checks one journal entry against the tables it names and reports the first problem as text, or
 * an empty string when the entry can be replayed. Names are checked for the whole entry first;
 * then each table is opened, its header and record lengths are compared with the entry's, and its
 * runs are checked. Nothing here writes to a table.
 */
#include "data/dbf/DbfJournalCheck.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace kasomir {

namespace {

// The suffix is compared without regard to case, so "A.DBF" passes, while ".dbf" is refused for
// its leading dot.
QString nameProblem(const QString& path)
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    if (name.isEmpty() || name.startsWith(u'.') || file.suffix().compare(QLatin1String("dbf"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("\"%1\" is not a table's file name").arg(name.left(40));
    if (!file.isFile())
        return QStringLiteral("the folder holds no table \"%1\"").arg(name);
    return {};
}

// The caller has already matched t.recordLength to the open table's, and the division by length
// below relies on that.
QString changesProblem(const DbfChanges& t, const DbfTable& table)
{
    const QString name = QFileInfo(t.path).fileName();
    if (!t.lastUpdate.isValid())
        return name + QStringLiteral(": no valid date of the last update");
    const qint64 length = t.recordLength;
    QVector<QPair<qint64, qint64>> covered; // [first, end) of each run
    for (const DbfChanges::Run& run : t.runs) {
        // With 10-byte records, a run of 25 bytes gives 2 records and a remainder of 5, so it is
        // refused.
        const qint64 records = run.bytes.size() / length;
        if (run.bytes.size() % length != 0 || run.first + records > t.count)
            return name + QStringLiteral(": records %1..%2 lie beyond the count %3")
                              .arg(run.first + 1)
                              .arg(run.first + records)
                              .arg(t.count);
        for (qint64 k = 0; k < records; ++k) {
            const char flag = run.bytes[k * length];
            if (flag != ' ' && flag != '*')
                return name + QStringLiteral(": record %1 has no valid deletion flag").arg(run.first + k + 1);
        }
        covered.append({run.first, run.first + records});
    }
    // Records between the table's count and the entry's are the ones the step appended: each
    // must come with the entry.
    std::sort(covered.begin(), covered.end());
    // The walk needs the runs sorted. With 10 records in the table and a count of 13, runs [5, 11)
    // and [11, 13) move next to 11, then 13. With [12, 13) as the second run, next stays at 11 and
    // record 12 is reported.
    qint64 next = table.recordCount();
    for (const auto& [first, end] : covered)
        if (first <= next)
            next = qMax(next, end);
    if (next < t.count)
        return name + QStringLiteral(": the count %1 leaves record %2 without data (the table holds %3)")
                          .arg(t.count)
                          .arg(next + 1)
                          .arg(table.recordCount());
    return {};
}

} // namespace

QString journalEntryProblem(const QVector<DbfChanges>& entry, std::vector<DbfTable>& tables)
{
    // After a problem is returned, the list may still hold the tables opened before it.
    tables.clear();
    QSet<QString> seen;
    for (const DbfChanges& t : entry) {
        if (const QString problem = nameProblem(t.path); !problem.isEmpty())
            return problem;
        if (seen.contains(t.path))
            return QStringLiteral("the table \"%1\" is named twice").arg(QFileInfo(t.path).fileName());
        seen.insert(t.path);
    }
    for (const DbfChanges& t : entry) {
        DbfTable table = DbfTable::open(t.path);
        const QString name = QFileInfo(t.path).fileName();
        if (t.headerLength != table.headerLength() || t.recordLength != table.recordLength())
            return name + QStringLiteral(": the changes were made for headers of %1 and records of %2 bytes, "
                                         "the table has %3 and %4")
                              .arg(t.headerLength)
                              .arg(t.recordLength)
                              .arg(table.headerLength())
                              .arg(table.recordLength());
        if (const QString problem = changesProblem(t, table); !problem.isEmpty())
            return problem;
        tables.push_back(std::move(table));
    }
    return {};
}

} // namespace kasomir
