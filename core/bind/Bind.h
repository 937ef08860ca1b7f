#pragma once

// Binds a control state of a screen model to the widget that shows it: the widget follows
// the model, and what the user types, picks or clicks goes to the model. Every binding
// includes the common control state (enabled, visible, left, focus). The connections end
// with the widget or the model, whichever goes first. Bind child widgets of a window.

#include "core/Controls.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QWidget;

namespace kasomir {

// Enabled and visible follow the model; a left of 0 or more moves the widget to that x;
// a focus request gives the widget the keyboard focus.
void bind(const Control& model, QWidget* widget);

// Text both ways, read-only and the length limit from the model.
void bind(TextField& model, QLineEdit* widget);
void bind(TextField& model, QPlainTextEdit* widget);

void bind(const Label& model, QLabel* widget);

// Caption from the model; a click on the widget is Button::click(). Its accelerator and
// Enter while it has the focus press it (core/bind/ButtonKeys.h).
void bind(Button& model, QAbstractButton* widget);

// Checked state both ways.
void bind(CheckBox& model, QCheckBox* widget);

// Size, cells, column widths and current row from the model; the row the user selects
// becomes the model's row. The cells are not edited in the widget.
void bind(StringGrid& model, QTableWidget* widget);

// The model's first row is the grid's fixed title row: it is shown as the column titles, so
// that it stays in view while the rows scroll. For a grid bound as above.
void showFirstRowAsTitles(const StringGrid& model, QTableWidget* widget);

// Keys in the first column, values in the second; a value edited in the widget is
// written to the model. Enter on the focused list is a double click on its current row
// (core/bind/ListKeys.h).
void bind(KeyValueList& model, QTableWidget* widget);

} // namespace kasomir
