#pragma once

#include "reports/engine/Report.h"

namespace kasomir {

class ModalModel;
class Scheduler;
class TfrmArtMain;

// The best-selling articles (QueryBestSaled) with their quantities and amounts.
class TqrBestSale : public report::Report {
public:
    TqrBestSale(TfrmArtMain& dm, Scheduler& clock, ModalModel* asker);
};

} // namespace kasomir
