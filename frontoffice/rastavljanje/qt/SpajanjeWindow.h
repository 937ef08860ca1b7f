#pragma once

#include "frontoffice/rastavljanje/TfrmSpajanje.h"

#include <QDialog>

namespace kasomir {

// "Spajanje stolova": the two table numbers, the two waiters' codes typed hidden, and
// "SPOJI STOLOVE".
class SpajanjeWindow : public QDialog {
    Q_OBJECT
public:
    explicit SpajanjeWindow(TfrmSpajanje& model, QWidget* owner = nullptr);
};

} // namespace kasomir
