#pragma once

#include "backoffice/TFrmCene.h"

#include <QDialog>

namespace kasomir {

// "Promena cena": the direction, the percentage, the whole-number rounding, the status line
// and the progress of the change.
class CeneWindow : public QDialog {
    Q_OBJECT
public:
    CeneWindow(TFrmCene& model, QWidget* owner = nullptr);
};

} // namespace kasomir
