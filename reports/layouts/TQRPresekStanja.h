#pragma once

#include "reports/engine/Report.h"

namespace kasomir {

class ModalModel;
class TfrmArtMain;

// Sales by article (QpresekStanja) of a day or a period; an article whose quantities add up
// to 0 is left out.
class TQRPresekStanja : public report::Report {
public:
    TQRPresekStanja(TfrmArtMain& dm, ModalModel* asker);
};

} // namespace kasomir
