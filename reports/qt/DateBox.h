#pragma once

#include "core/Controls.h"

class QLineEdit;
class QWidget;

namespace kasomir {

// A date box of the report dialogs: a line edit with the regional date mask (day and month of
// one or two digits, a four-digit year) bound to its model.
QLineEdit* dateBox(TextField& model, const char* name, QWidget* parent);

} // namespace kasomir
