#pragma once

#include <QHash>
#include <QPair>
#include <QString>

namespace kasomir {

class DataSet;
class TfrmArtMain;

// The document numbers (RACUNI.BROJ_DOK, trimmed) of the bills that the sold lines of a report
// belong to, read once for all its lines (BRRAC, GODINA) instead of once per line.
class DocumentNumbers {
public:
    // Reads them for the lines' bills; false when the look-up failed (nothing is known then).
    bool load(TfrmArtMain& dm, DataSet& lines);
    bool loaded() const { return loaded_; }
    // The bill's number; empty when the bill has none or is not there.
    QString find(qint32 brrac, qint32 godina) const { return numbers_.value({godina, brrac}); }

private:
    QHash<QPair<qint32, qint32>, QString> numbers_;
    bool loaded_ = false;
};

} // namespace kasomir
