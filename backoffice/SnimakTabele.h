#pragma once

#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace kasomir {

class Query;
class Table;

// The rows of a table's current view as they were before a replacement that may stop half-way
// (a device read, the take-over of the device's articles), to put them back when it does.
// The rows go back through plain statements, so no table rule can refuse what was stored.
class SnimakTabele {
public:
    // Takes the rows the table shows now.
    explicit SnimakTabele(Table& table);

    // Deletes the rows of the whole table, or those whose key field holds one of the keys or
    // the key of a taken row, stores the taken rows again and reads the table again.
    void vratiUmestoSvih(Query& statement);
    void vratiUmesto(Query& statement, const QString& keyField, const QStringList& keys);

private:
    void vrati(Query& statement);

    Table& table_;
    QVector<QVariantList> rows_;
};

} // namespace kasomir
