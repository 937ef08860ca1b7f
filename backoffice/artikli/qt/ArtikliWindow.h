#pragma once

#include "backoffice/artikli/TfrmArt.h"

#include <QDialog>

class QTableView;

namespace kasomir {

// The article transfer window: the mirror's grid with its navigator, the progress label and
// the job and file buttons.
class ArtikliWindow : public QDialog {
    Q_OBJECT
public:
    ArtikliWindow(TfrmArt& model, QWidget* owner = nullptr);

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfrmArt& model_;
    QTableView* grid_;
};

} // namespace kasomir
