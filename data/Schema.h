#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace kasomir {

// The storage types of the store's columns.
enum class FieldType {
    Text,      // string of at most width characters
    FixedText, // fixed-width string; stored without its padding blanks
    Int16,
    Int32,
    Decimal,   // exact decimal: width digits, scale of them after the point
    Double,
    Date,      // 'YYYY-MM-DD'
    DateTime,  // 'YYYY-MM-DD HH:MM:SS'
    Boolean,   // 0 / 1
    Variant,   // a computed query column: whatever the engine returned
};

struct ColumnDef {
    QString name;
    FieldType type;
    int width = 0;
    int scale = 0;
    bool required = false;
    QString displayLabel; // empty: the column name
    // The decimals a screen shows a Double with (amounts 2, quantities 3; -1 as many as the
    // value needs); a Decimal is shown with its scale.
    int shownDecimals = -1;
};

struct TableDef {
    QString name;
    QVector<ColumnDef> columns;
    QVector<QStringList> uniqueKeys;
    QVector<QStringList> indexes; // plain indexes the shared queries rely on

    const ColumnDef* column(const QString& name) const;
};

// The thirteen tables of the store, in the order the data module opens them.
const QVector<TableDef>& storeSchema();
// Names of tables, columns and parameters match without regard to letter case.
inline bool sameName(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}
// The table of that name (letter case ignored), or nullptr.
const TableDef* findTable(const QString& name);

// The declared SQLite type of a column ("CHAR(7)", "DECIMAL(10,2)" ...) and its reverse.
QString sqlDeclaredType(const ColumnDef& c);
ColumnDef columnFromDeclaredType(const QString& name, const QString& declType);

} // namespace kasomir
