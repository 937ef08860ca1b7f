#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace kasomir {

// One prepared SQLite statement. Values are bound, never pasted into the text.
// Every failure throws DataError; a duplicate key reads "Key violation.".
// On a connection that keeps its statements prepared (keepPrepared), a statement whose text was
// run before is taken from the connection's idle ones instead of being compiled again, and goes
// back to them, reset and its values unbound, when it is destroyed.
class Statement {
public:
    static void keepPrepared(sqlite3* db);
    // Finalizes the connection's idle statements; call before closing it.
    static void forgetPrepared(sqlite3* db);

    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int parameterCount() const;
    // The parameter's name without its ':' prefix (empty for a positional one); index from 1.
    QString parameterName(int index) const;
    // The index of ":name", letter case ignored; 0 when the statement has none such.
    int parameterIndex(const QString& name) const;
    void bind(int index, const QVariant& value);

    // Runs one step: true when a row is ready.
    bool step();
    // Back to before the first step, the bound values kept, to run the statement again.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QString declaredType(int column) const;
    // The table and column a result column was read from; empty for a computed one.
    QString originTable(int column) const;
    QString originColumn(int column) const;
    // The column's value as the engine holds it: qint64, double, QString or null.
    QVariant value(int column) const;
    // The same without making a QVariant: whether it is null, a number (integer or real), and
    // its UTF-8 text (valid until the next step).
    bool isNull(int column) const;
    bool isNumber(int column) const;
    double number(int column) const;
    QByteArrayView utf8(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
    bool kept_ = false;
};

// The error text of the connection's last failure, with duplicate keys turned into "Key violation.".
QString sqliteErrorText(sqlite3* db, int rc);

} // namespace kasomir
