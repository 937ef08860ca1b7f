#pragma once

#include "reports/TfrmIzvestaji.h"

#include <QDialog>

namespace kasomir {

// The reports window "Izvestaji": the database reports in the left column, the fiscal
// printer's reports in the two panels at the right; its width follows the model.
class IzvestajiWindow : public QDialog {
    Q_OBJECT
public:
    IzvestajiWindow(TfrmIzvestaji& model, QWidget* owner = nullptr);
};

} // namespace kasomir
