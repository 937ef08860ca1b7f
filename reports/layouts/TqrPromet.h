#pragma once

#include "reports/DocumentNumbers.h"
#include "reports/engine/Report.h"

namespace kasomir {

class ModalModel;
class TfrmArtMain;

// The daily turnover: every sold line of QProdato with its bill's document number, and the
// day's total.
class TqrPromet : public report::Report {
public:
    TqrPromet(TfrmArtMain& dm, ModalModel* asker);

private:
    TfrmArtMain& dm_;
    DocumentNumbers brojevi_;
};

} // namespace kasomir
