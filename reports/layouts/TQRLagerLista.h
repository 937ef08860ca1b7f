#pragma once

#include "reports/engine/Report.h"

namespace kasomir {

class Scheduler;
class TfrmArtMain;

// The stock list (QLagerLista): every article with its price and stock, and the value of the
// stock at the end.
class TQRLagerLista : public report::Report {
public:
    TQRLagerLista(TfrmArtMain& dm, Scheduler& clock);
};

// The articles at or below their minimum stock (QMinLager), with the quantity missing.
class TQRMinLager : public report::Report {
public:
    TQRMinLager(TfrmArtMain& dm, Scheduler& clock);
};

} // namespace kasomir
