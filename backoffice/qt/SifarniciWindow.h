#pragma once

#include "backoffice/TfrmSifarnici.h"

#include <QDialog>

class QLineEdit;

namespace kasomir {

// The code lists "Sifrarnici": one page per code list with its grid, navigator and buttons.
class SifarniciWindow : public QDialog {
    Q_OBJECT
public:
    SifarniciWindow(TfrmSifarnici& model, QWidget* owner = nullptr);
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfrmSifarnici& model_;
    QLineEdit* trazi_ = nullptr;
};

} // namespace kasomir
