#pragma once

#include "core/Controls.h"
#include "dialogs/ModalModel.h"

#include <QtGlobal>

namespace kasomir {

// The open-bill dialog "Racun": the caller shows the lines of a bill that was never
// completed and asks what to do with it. It closes only through its three buttons, so
// Izbor always holds the choice just made.
class TForm5 : public ModalModel {
    Q_OBJECT
public:
    static constexpr int Rows = 1000;
    static constexpr int Cols = 4;

    TForm5();
    QString windowName() const override { return QStringLiteral("TForm5"); }
    static QString caption() { return QStringLiteral("Racun"); }
    // Writes the header row.
    void onShow() override;

    TextField Tekst;
    // Row 0 is the header.
    StringGrid sgRacun;
    Button BitBtn1;
    Button BitBtn2;
    Button BitBtn3;

    // 1, 2 or 3 by the button last pressed; never reset.
    qint32 Izbor = 0;

private:
    void izaberi(qint32 izbor);
};

} // namespace kasomir
