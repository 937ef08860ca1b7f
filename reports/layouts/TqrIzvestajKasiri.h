#pragma once

#include "reports/ReportQueries.h"
#include "reports/engine/Report.h"

#include <functional>

namespace kasomir {

class ModalModel;
class TfrmArtMain;

// One block per operator of QKasiri1: his name, the amount he voided and his payments in cash,
// by cheque and by card over the day or the period, read again from the date dialog at print time.
class TqrIzvestajKasiri : public report::Report {
public:
    TqrIzvestajKasiri(TfrmArtMain& dm, ModalModel* asker, std::function<ReportPeriod()> period);
};

} // namespace kasomir
