#pragma once

class QAbstractItemView;

namespace kasomir {

// Enter on a list that has the keyboard focus is a double click on its current item, so that
// what a list does on a double click is done from the keyboard too.
void doubleClickOnEnter(QAbstractItemView* view);

} // namespace kasomir
