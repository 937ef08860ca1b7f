#pragma once

// Bindings of the list and radio-button control states to their widgets, in the manner of
// core/bind/Bind.h.

#include "core/ChoiceControls.h"

class QComboBox;
class QListWidget;
class QRadioButton;

namespace kasomir {

// Items and current item from the model; an item the user picks is ItemList::pick(). Enter
// on the focused list is a double click on its current item (core/bind/ListKeys.h).
void bind(ItemList& model, QComboBox* widget);
void bind(ItemList& model, QListWidget* widget);

// Checked state from the model; a click on the widget is RadioButton::click(). The model
// keeps its group exclusive, so the widget's own exclusivity is switched off.
void bind(RadioButton& model, QRadioButton* widget);

} // namespace kasomir
