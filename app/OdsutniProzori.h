#pragma once

#include "device/link/LinkWindows.h"

namespace kasomir {

// The windows the device link can reach but that the program does not have yet: the
// article transfer window and the code lists. None of them is ever showing, so there is
// nothing to enable or take back.
class OdsutniProzori : public ArticleWindowLink, public CodeListsLink {
public:
    // The article transfer window and the code lists.
    void enableJobButtons(bool) override {}
    void enableDeviceReadButtons() override {}
};

} // namespace kasomir
