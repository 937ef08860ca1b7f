#pragma once

#include "reports/TForm6.h"

#include <QDialog>

namespace kasomir {

// The best-sellers dialog "Najprodavaniji artikli".
class Form6Window : public QDialog {
    Q_OBJECT
public:
    Form6Window(TForm6& model, QWidget* owner = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm6& m_;
};

} // namespace kasomir
