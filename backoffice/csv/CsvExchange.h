#pragma once

#include "backoffice/CsvRazmena.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace kasomir {

class DataSet;
class Dialogs;
class Field;
class TfrmArtMain;

// The CSV exchange of the back office on the data module's tables: the catalogue's article
// export and import and goods receipt, the bill-of-materials import and the code lists'
// imports. Every import replaces the rows of the table's current view (or books the goods
// receipt) all or nothing: a file that a table rule or a conversion refuses half-way leaves
// the tables as they were.
class CsvExchange : public CsvRazmena {
public:
    CsvExchange(TfrmArtMain& dm, Dialogs& dialogs);

    void izvozArtikala() override;
    void uvozArtikala() override;
    void prijemRobe() override;
    void uvozSastavnice() override;
    void uvozSifrarnika(Sifrarnik sifrarnik) override;

private:
    // The chosen file's lines; false when the user cancelled or the file cannot be read
    // (then the error box has shown why).
    bool readChosen(const QString& proposedName, QStringList& lines);
    // One button's work to its end: a refusal ends it quietly after its message, a database
    // failure is shown in the error box.
    void run(const std::function<void()>& work);
    void btnAFSaveClick();
    void btnAFLoadClick();
    void BitBtn1Click();
    void sastavnicaLoad();
    void sifrarnikLoad(Sifrarnik sifrarnik);

    TfrmArtMain& dm_;
    Dialogs& dialogs_;
};

// Deletes every row of the dataset's current view, one by one, so its delete rules run.
void deleteView(DataSet& ds);
// A text read from a file into a field: an empty text leaves the field without a value.
void setFileText(Field& field, const QString& text);

} // namespace kasomir
