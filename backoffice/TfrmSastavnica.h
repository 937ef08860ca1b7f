#pragma once

#include "backoffice/CsvRazmena.h"
#include "backoffice/DBNavigator.h"
#include "data/DBGrid.h"
#include "core/Controls.h"
#include "dialogs/ModalModel.h"

namespace kasomir {

class TfrmArtMain;

// "Sastavnica": the bill of materials of the catalogue's current article, one line per
// component with its quantity per unit of the article.
class TfrmSastavnica : public ModalModel {
    Q_OBJECT
public:
    TfrmSastavnica(TfrmArtMain& data, CsvRazmena& csv);
    QString windowName() const override { return QStringLiteral("TfrmSastavnica"); }

    Label Caption{QStringLiteral("Sastavnica")};
    Label LblNazivArt;
    DBGrid DBGridSastavnica;
    Button BtnUvoz{QStringLiteral("Uvoz iz CSV")};

    // After every database connection: the parent code column hidden.
    void Podesavanja();
    // A close the user asks for: a line being edited or inserted is posted first; a line the
    // rules refuse keeps the window open.
    void zatvori();

private:
    TfrmArtMain& data_;
};

} // namespace kasomir
