#pragma once

#include "core/Controls.h"
#include "dialogs/ModalModel.h"

#include <QtGlobal>

namespace kasomir {

// The open-bill dialog as the printer's replies use it: a question on a bill left open, the
// bill's lines, three buttons whose captions and visibility the caller sets, and the choice
// (1, 2 or 3 by the button pressed). The sales screens own the dialog; `of` takes its parts
// from any window model that has them under these names.
struct OpenBillDialog {
    ModalModel* window = nullptr;
    TextField* Tekst = nullptr;
    StringGrid* sgRacun = nullptr;
    Button* BitBtn1 = nullptr;
    Button* BitBtn2 = nullptr;
    Button* BitBtn3 = nullptr;
    qint32* Izbor = nullptr;

    template <class Form>
    static OpenBillDialog of(Form& form)
    {
        return {&form, &form.Tekst, &form.sgRacun, &form.BitBtn1, &form.BitBtn2, &form.BitBtn3, &form.Izbor};
    }
    bool connected() const { return window != nullptr; }
};

} // namespace kasomir
