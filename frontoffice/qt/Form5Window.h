#pragma once

#include "frontoffice/TForm5.h"

#include <QDialog>

namespace kasomir {

// The open-bill dialog "Racun". It has no window buttons and ignores Escape and the window
// system's close requests: only its three buttons close it.
class Form5Window : public QDialog {
    Q_OBJECT
public:
    Form5Window(TForm5& model, QWidget* owner = nullptr);
    void reject() override {}
};

} // namespace kasomir
