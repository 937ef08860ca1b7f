#pragma once

#include "data/DBGrid.h"
#include "dialogs/ModalModel.h"

namespace kasomir {

class TfrmArtMain;

// The instalments window "Dospece": the payments of the bills list's current bill, in RATE,
// which follows that bill; the user corrects them and adds instalments, numbered and checked
// by the RATE rules.
class TfrmRate : public ModalModel {
    Q_OBJECT
public:
    static constexpr int Width = 600;
    static constexpr int Height = 235;

    explicit TfrmRate(TfrmArtMain& dm);

    QString windowName() const override { return QStringLiteral("TfrmRate"); }
    static QString caption() { return QStringLiteral("Dospece"); }
    void onShow() override { FormShow(); }
    // Reads the current bill's payments again.
    void FormShow();
    // The window asks to close: a row being edited or inserted is posted first. False when the
    // RATE rules refused it (their message has been shown); the window then stays open.
    bool FormClose();

    DBGrid DBGridRate;

private:
    TfrmArtMain& dm_;
};

} // namespace kasomir
