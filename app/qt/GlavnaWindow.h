#pragma once

#include "app/TGlavna.h"

#include <QDialog>

namespace kasomir {

// The main menu: six large buttons.
class GlavnaWindow : public QDialog {
    Q_OBJECT
public:
    GlavnaWindow(TGlavna& model, QWidget* owner = nullptr);
};

} // namespace kasomir
