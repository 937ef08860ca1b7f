#pragma once

#include "backoffice/racuni/TfrmRacuni.h"

#include <QDialog>

namespace kasomir {

// The bills list "Racuni": the bills grid over the lines grid and the three buttons; F5 and
// F8 in the bills grid go to the model.
class RacuniWindow : public QDialog {
    Q_OBJECT
public:
    explicit RacuniWindow(TfrmRacuni& model, QWidget* owner = nullptr);
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfrmRacuni& model_;
};

} // namespace kasomir
