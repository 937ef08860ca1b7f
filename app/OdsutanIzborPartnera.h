#pragma once

#include "backoffice/IzborPartnera.h"

namespace kasomir {

// The partner picker while the program has no code lists window: nobody is chosen.
class OdsutanIzborPartnera : public IzborPartnera {
public:
    QString izaberiPartnera() override { return {}; }
};

} // namespace kasomir
