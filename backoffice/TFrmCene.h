#pragma once

#include "backoffice/ProgressBar.h"
#include "core/ChoiceControls.h"
#include "core/Controls.h"
#include "dialogs/ModalModel.h"

namespace kasomir {

class Dialogs;
class MouseCursor;
class TfrmArtMain;

// "Promena cena": every article of the catalogue's current view repriced by a percentage,
// down or up, rounded to two decimals or to a whole number.
class TFrmCene : public ModalModel {
    Q_OBJECT
public:
    // cursor: the program's mouse cursor, null while there is none.
    TFrmCene(TfrmArtMain& data, Dialogs& dialogs, MouseCursor* const& cursor);
    QString windowName() const override { return QStringLiteral("TFrmCene"); }

    Label Caption{QStringLiteral("Promena cena")};
    // The radio group rg: item 0 decreases, item 1 increases.
    RadioButton rgSnizenje{QStringLiteral("Snizenje cena")};
    RadioButton rgPovecanje{QStringLiteral("Povecanje cena")};
    Label lblProc{QStringLiteral("Procenat (%)")};
    TextField edtProc;
    CheckBox cbCeoBroj{QStringLiteral("Zaokruzi na ceo broj")};
    TextField edtStatus;
    ProgressBar progressBar;
    Button BitBtn1{QStringLiteral("Promeni cene")};

    // What the catalogue's button does before showing the window.
    void pripremi();
    void BitBtn1Click();

    // The new price of one article; exposed for its rounding rules.
    static double novaCena(double cena, double procenat, bool povecanje, bool ceoBroj);

private:
    void cekanje(bool on);

    TfrmArtMain& data_;
    Dialogs& dialogs_;
    MouseCursor* const& cursor_;
};

} // namespace kasomir
