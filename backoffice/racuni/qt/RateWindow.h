#pragma once

#include "backoffice/racuni/TfrmRate.h"

#include <QDialog>

namespace kasomir {

// The instalments window "Dospece": one grid over RATE. It closes only when the row being
// edited could be posted.
class RateWindow : public QDialog {
    Q_OBJECT
public:
    explicit RateWindow(TfrmRate& model, QWidget* owner = nullptr);
    void done(int result) override;

private:
    TfrmRate& model_;
};

} // namespace kasomir
