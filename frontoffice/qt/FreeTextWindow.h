#pragma once

#include "frontoffice/TFrmFreeText.h"

#include <QWidget>

namespace kasomir {

// The free-text window "Unos teksta", shown without blocking the window that opened it.
class FreeTextWindow : public QWidget {
    Q_OBJECT
public:
    FreeTextWindow(TFrmFreeText& model, QWidget* owner = nullptr);

protected:
    bool event(QEvent* e) override;

private:
    TFrmFreeText& model_;
};

} // namespace kasomir
