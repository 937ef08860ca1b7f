#pragma once

#include "reports/TfrmPromet.h"

#include <QDialog>

namespace kasomir {

// The date dialog "Izvestaj": the from-box, the to-box and "&Stampaj"; Enter in a box prints.
class PrometWindow : public QDialog {
    Q_OBJECT
public:
    PrometWindow(TfrmPromet& model, QWidget* owner = nullptr);
};

} // namespace kasomir
