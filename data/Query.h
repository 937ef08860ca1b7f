#pragma once

#include "data/DataSet.h"

#include <QVariantMap>

namespace kasomir {

// A statement with named parameters (":god"); its result rows are read into memory on
// open(), its fields are its result columns (names matched ignoring case).
class Query : public DataSet {
    Q_OBJECT
public:
    explicit Query(Database& db, QString sql = {});

    // A new statement drops the parameter values of the previous one.
    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    // The parameter's value for the next open or execSql (letter case of the name ignored).
    void setParam(const QString& name, const QVariant& value);
    void clearParams() { params_.clear(); }
    const QVariantMap& params() const { return params_; }

    // Runs a statement without a result once; returns the changed rows.
    int execSql();

protected:
    void fetch(QVector<DataRow>& rows) override;
    void writeInsert(DataRow& row) override;
    void writeUpdate(const DataRow& before, const DataRow& after) override;
    void writeDelete(const DataRow& row) override;

private:
    [[noreturn]] void readOnly() const;

    QString sql_;
    QVariantMap params_;
};

} // namespace kasomir
