#pragma once

#include "settings/TFrmKonf.h"

#include <QDialog>

namespace kasomir {

// The configuration window "Podesavanje parametara": binds the controls of TFrmKonf.
class KonfWindow : public QDialog {
    Q_OBJECT
public:
    KonfWindow(TFrmKonf& model, QWidget* owner = nullptr);
    // Escape is "OTKAZ".
    void reject() override;

private:
    TFrmKonf& model_;
};

} // namespace kasomir
