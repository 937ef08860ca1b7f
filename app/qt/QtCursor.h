#pragma once

#include "device/link/LinkWindows.h"

namespace kasomir {

// The program's mouse cursor: the hourglass while the device works on a long job.
class QtCursor : public MouseCursor {
public:
    void setHourglass() override;
    void setDefault() override;
};

} // namespace kasomir
