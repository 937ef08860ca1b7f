#pragma once

#include "app/TfrmPocetna.h"

#include <QWidget>

namespace kasomir {

// The start window, the program's main window. Its first activation runs the start-up;
// closing it ends the program.
class PocetnaWindow : public QWidget {
    Q_OBJECT
public:
    explicit PocetnaWindow(TfrmPocetna& model, QWidget* parent = nullptr);

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    TfrmPocetna& model_;
};

} // namespace kasomir
