/*
 * Keeps the current item of a list and the state of radio buttons. The setters signal real
 * changes, while pick() and click() add the user's event even when the state was already the same.
 */
#include "core/ChoiceControls.h"

#include <QVector>

namespace kasomir {

void ItemList::setItems(const QStringList& items)
{
    const int old = index_;
    items_ = items;
    // Reset before the signal, so a slot that reads text() cannot apply the old index to the new
    // items.
    index_ = -1;
    emit itemsChanged();
    if (old != -1)
        emit itemIndexChanged(-1);
}

void ItemList::setItemIndex(int index)
{
    if (index < 0 || index >= items_.size())
        index = -1;
    if (index_ == index)
        return;
    index_ = index;
    emit itemIndexChanged(index);
}

void ItemList::pick(int index)
{
    if (!enabled() || !visible())
        return;
    setItemIndex(index);
    emit changed();
}

void RadioButton::setChecked(bool on)
{
    if (checked_ == on)
        return;
    checked_ = on;
    emit checkedChanged(on);
}

void RadioButton::click()
{
    if (!enabled() || !visible())
        return;
    setChecked(true);
    emit clicked();
}

void RadioButton::exclusive(std::initializer_list<RadioButton*> group)
{
    const QVector<RadioButton*> buttons(group);
    for (RadioButton* b : buttons) {
        QObject::connect(b, &RadioButton::checkedChanged, b, [b, buttons](bool on) {
            // Clearing the others emits false from them, which ends here, so the buttons do not
            // call each other in a loop.
            if (!on)
                return;
            for (RadioButton* other : buttons)
                if (other != b)
                    other->setChecked(false);
        });
    }
}

} // namespace kasomir
