#pragma once

#include "device/link/LinkWindows.h"

namespace kasomir {

// The windows the device link can reach but that the program does not have yet: the
// partial-bill windows and the article transfer window. None of them is ever showing, so
// there is nothing to enable or take back.
class OdsutniProzori : public ArticleWindowLink {
public:
    struct Partial : PartialBillLink {
        void enableListsAndEntries() override {}
    };
    Partial poArtiklima;
    Partial poTurama;

    // The article transfer window.
    void enableJobButtons(bool) override {}
};

} // namespace kasomir
