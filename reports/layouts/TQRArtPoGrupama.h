#pragma once

#include "reports/engine/Report.h"

namespace kasomir {

class ModalModel;
class TfrmArtMain;

// Sold articles by article group (QGrupaArt): each group under its code and name, its rows
// with unit and tax rate, and the group's sums of quantity and amount.
class TQRArtPoGrupama : public report::Report {
public:
    TQRArtPoGrupama(TfrmArtMain& dm, ModalModel* asker);
};

} // namespace kasomir
