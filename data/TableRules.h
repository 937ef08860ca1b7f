#pragma once

#include <QString>
#include <QVariantMap>

namespace kasomir {

class DataSet;
class Dialogs;
class Table;
class TfrmArtMain;

// The store's data rules, hung on the data module's tables and fields for as long as it
// lives: defaults before a post, duplicate checks, field checks, messages for rows the
// database refuses, the spread of an article's tax group and name to dependent rows, and
// the guard against deleting an occupied restaurant table.
class TableRules {
public:
    explicit TableRules(TfrmArtMain& dm);

private:
    // A field check's message in DialogMain: only its text is set; "U redu" refuses the value.
    void refuseValue(const QString& text);
    void warning(const QString& text);
    // Counts rows through Upit; key values are bound parameters. Throws DataError on failure.
    int count(const QString& sql, const QVariantMap& params);
    // Counted before every post, refusing on insert only.
    void duplicateCheck(DataSet& ds, const QString& table, const QString& key, const QString& message);
    // "DUPLA SIFRA!" for a duplicate key, the table's own text for any other refusal.
    void postError(Table& t, const QString& otherText, bool rateCleanUp = false);

    void artikli();
    void prodato();
    void partner();
    void mesto();
    void racuni();
    void stolovi();
    void konobari();
    void stost();
    void sastav();
    void rate();
    void grupa();

    TfrmArtMain& dm_;
    Dialogs& d_;
};

} // namespace kasomir
