/*
 * Stores position and range without clamping; setting an equal position emits nothing, setRange
 * emits regardless.
 */
#include "backoffice/ProgressBar.h"

namespace kasomir {

void ProgressBar::setRange(int min, int max)
{
    min_ = min;
    max_ = max;
    emit changed();
}

void ProgressBar::setPosition(int pos)
{
    if (pos_ == pos)
        return;
    pos_ = pos;
    emit changed();
}

} // namespace kasomir
