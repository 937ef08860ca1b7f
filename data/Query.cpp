/*
 * Runs one SQL text with its named parameter values in two ways: fetch() reads the result columns
 * into fields and then the rows into memory, and execSql() hands a changing statement to the
 * database. Both work on the same text and parameter map, so parameters are set after setSql(),
 * which empties the map. Writing a row back ends in a DataError.
 */
#include "data/Query.h"

#include "data/DataError.h"
#include "data/Database.h"
#include "data/Statement.h"

namespace kasomir {

Query::Query(Database& db, QString sql) : DataSet(db), sql_(std::move(sql)) {}

void Query::setSql(const QString& sql)
{
    close();
    sql_ = sql;
    params_.clear();
}

void Query::setParam(const QString& name, const QVariant& value)
{
    // QVariantMap tells letter case apart, so the names are compared one by one: setting "GOD"
    // after "god" replaces that value instead of adding a second entry.
    for (auto it = params_.begin(); it != params_.end(); ++it)
        if (sameName(it.key(), name)) {
            it.value() = value;
            return;
        }
    params_.insert(name, value);
}

int Query::execSql()
{
    close();
    return database().execute(sql_, params_);
}

void Query::fetch(QVector<DataRow>& rows)
{
    Statement st(database().handle(), dialectText(database().kind(), sql_));
    bindParameters(st, params_);
    QVector<ColumnDef> defs;
    for (int c = 0; c < st.columnCount(); ++c) {
        ColumnDef def = columnFromDeclaredType(st.columnName(c), st.declaredType(c));
        // A number read from a store table is shown as the table shows it (the DBF kind
        // declares no types).
        if (const TableDef* table = findTable(st.originTable(c)))
            if (const ColumnDef* origin = table->column(st.originColumn(c));
                origin && (origin->type == def.type || def.type == FieldType::Variant))
                def.shownDecimals = origin->type == FieldType::Decimal ? origin->scale : origin->shownDecimals;
        defs.append(std::move(def));
    }
    // The fields must stand before the first row is read, since the loop below takes its column
    // count and conversions from them.
    defineFields(defs);
    while (st.step()) {
        DataRow row;
        row.values.reserve(fieldCount());
        for (int c = 0; c < fieldCount(); ++c) {
            const QVariant raw = st.value(c);
            try {
                row.values.append(field(c).convert(raw));
            } catch (const DataError&) {
                // SQLite lets a column hold a value that does not fit its declared type; such a
                // value is kept as read, so it does not fail the whole result.
                row.values.append(raw);
            }
        }
        rows.append(std::move(row));
    }
}

void Query::readOnly() const { throw DataError(QStringLiteral("The rows of a query cannot be changed")); }
void Query::writeInsert(DataRow&) { readOnly(); }
void Query::writeUpdate(const DataRow&, const DataRow&) { readOnly(); }
void Query::writeDelete(const DataRow&) { readOnly(); }

} // namespace kasomir
