#pragma once

#include "data/Database.h"
#include "data/Statement.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace kasomir::stored {

// What a fresh connection finds in the database folder (as a restarted program would): the
// first column of the first row of the statement, null when there is none.
inline QVariant value(int tipBaze, const QString& folder, const QString& sql, const QVariantMap& params = {})
{
    Database db;
    db.open(tipBaze, folder);
    Statement st(db.handle(), sql);
    bindParameters(st, params);
    return st.step() ? st.value(0) : QVariant();
}

// Every row of the statement as its values joined by "|".
inline QStringList rows(int tipBaze, const QString& folder, const QString& sql)
{
    Database db;
    db.open(tipBaze, folder);
    Statement st(db.handle(), sql);
    QStringList out;
    while (st.step()) {
        QStringList values;
        for (int i = 0; i < st.columnCount(); ++i)
            values << st.value(i).toString();
        out << values.join(u'|');
    }
    return out;
}

} // namespace kasomir::stored
