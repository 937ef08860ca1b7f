/*
 * Copies the rows of a table's view into memory and can later write them back through SQL. Both
 * public restore methods first cancel a pending edit, then delete the rows in the way, and share
 * vrati for the inserts and the final requery.
 */
#include "backoffice/SnimakTabele.h"

#include "data/Query.h"
#include "data/Table.h"

namespace kasomir {

namespace {

QString quoted(const QString& name) { return u'"' + name + u'"'; }

} // namespace

SnimakTabele::SnimakTabele(Table& table) : table_(table)
{
    // Values are kept in field order, because vrati pairs position c with field c when it builds
    // the INSERT.
    for (int row = 0; row < table.recordCount(); ++row) {
        QVariantList values;
        for (int c = 0; c < table.fieldCount(); ++c)
            values << table.viewValue(row, c);
        rows_ << values;
    }
}

void SnimakTabele::vratiUmestoSvih(Query& statement)
{
    table_.cancel();
    statement.setSql(QStringLiteral("DELETE FROM ") + quoted(table_.tableName()));
    statement.execSql();
    vrati(statement);
}

void SnimakTabele::vratiUmesto(Query& statement, const QString& keyField, const QStringList& keys)
{
    table_.cancel();
    // The taken rows' own keys join the list, so a row still stored under such a key is deleted
    // before its copy is inserted.
    QStringList all = keys;
    const int keyColumn = table_.field(keyField).index();
    for (const QVariantList& values : std::as_const(rows_))
        all << values[keyColumn].toString();
    for (const QString& key : std::as_const(all)) {
        // rtrim drops trailing padding from the stored key, which would otherwise not equal the
        // trimmed parameter.
        statement.setSql(
            QStringLiteral("DELETE FROM %1 WHERE rtrim(%2)=:kljuc").arg(quoted(table_.tableName()), quoted(keyField)));
        statement.setParam(QStringLiteral("kljuc"), key.trimmed());
        statement.execSql();
    }
    vrati(statement);
}

void SnimakTabele::vrati(Query& statement)
{
    QStringList columns;
    QStringList params;
    for (int c = 0; c < table_.fieldCount(); ++c) {
        columns << quoted(table_.field(c).name());
        // Three fields give :p0,:p1,:p2, the names bound for each row below.
        params << QStringLiteral(":p%1").arg(c);
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoted(table_.tableName()), columns.join(u','), params.join(u','));
    for (const QVariantList& values : std::as_const(rows_)) {
        statement.setSql(sql);
        for (int c = 0; c < values.size(); ++c)
            statement.setParam(QStringLiteral("p%1").arg(c), values[c]);
        statement.execSql();
    }
    table_.requery();
}

} // namespace kasomir
