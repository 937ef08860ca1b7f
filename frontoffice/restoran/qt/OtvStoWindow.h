#pragma once

#include "frontoffice/restoran/TfrmOtvSto.h"

#include <QDialog>

namespace kasomir {

// The free-tables picker "Slobodni stolovi": the number field and the grid of free tables.
class OtvStoWindow : public QDialog {
    Q_OBJECT
public:
    explicit OtvStoWindow(TfrmOtvSto& model, QWidget* owner = nullptr);
};

} // namespace kasomir
