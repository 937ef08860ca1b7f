#pragma once

#include "backoffice/TfrmSastavnica.h"

#include <QDialog>

namespace kasomir {

// "Sastavnica": the article's name over its bill-of-materials grid and the import button.
class SastavnicaWindow : public QDialog {
    Q_OBJECT
public:
    SastavnicaWindow(TfrmSastavnica& model, QWidget* owner = nullptr);
    void reject() override;

private:
    TfrmSastavnica& model_;
};

} // namespace kasomir
