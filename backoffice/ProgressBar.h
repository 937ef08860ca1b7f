#pragma once

#include "core/Controls.h"

namespace kasomir {

// A progress bar: a position between a minimum and a maximum.
class ProgressBar : public Control {
    Q_OBJECT
public:
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    int position() const { return pos_; }
    void setRange(int min, int max);
    void setPosition(int pos);
    void stepBy(int delta) { setPosition(pos_ + delta); }

signals:
    void changed();

private:
    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
};

} // namespace kasomir
