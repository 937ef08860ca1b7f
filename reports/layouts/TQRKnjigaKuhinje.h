#pragma once

#include "reports/engine/Report.h"

namespace kasomir {

class ModalModel;
class TfrmArtMain;

// The kitchen or bar book (KKPrint): per article the day's quantity with its name, unit, price
// and stock from ARTIKLI, the amount quantity x price, and the total of the amounts.
class TQRKnjigaKuhinje : public report::Report {
public:
    TQRKnjigaKuhinje(TfrmArtMain& dm, ModalModel* asker);

private:
    double ukupno_ = 0;
};

} // namespace kasomir
