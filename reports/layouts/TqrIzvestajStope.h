#pragma once

#include "reports/engine/Report.h"

namespace kasomir {

class ModalModel;
class TfrmArtMain;

// Sales by tax group (QIzvestajStope) with the VAT each amount contains and their totals.
class TqrIzvestajStope : public report::Report {
public:
    TqrIzvestajStope(TfrmArtMain& dm, ModalModel* asker);

private:
    double ukupanPdv_ = 0;
};

} // namespace kasomir
