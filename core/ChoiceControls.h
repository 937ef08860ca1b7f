#pragma once

// Two more control states of the screen models:
// a list of items with a current one (a drop-down list or a list box) and a radio button.

#include "core/Controls.h"

#include <QStringList>

namespace kasomir {

class ItemList : public Control {
    Q_OBJECT
public:
    explicit ItemList(QStringList items = {}) : items_(std::move(items)) {}

    const QStringList& items() const { return items_; }
    // Replaces the items; the current item becomes none.
    void setItems(const QStringList& items);
    // -1 when no item is current.
    int itemIndex() const { return index_; }
    // The caption of the current item; empty when there is none.
    QString text() const { return items_.value(index_); }
    // Makes an item current as the program does: no change event. An index outside the
    // list makes none current.
    void setItemIndex(int index);
    // Picks an item as the user does: the current item changes and changed() follows.
    // Nothing happens when the control is disabled or hidden.
    void pick(int index);

signals:
    void itemsChanged();
    void itemIndexChanged(int index);
    // The user picked an item.
    void changed();

private:
    QStringList items_;
    int index_ = -1;
};

// A radio button. The model that holds a group keeps it exclusive (see exclusive()).
class RadioButton : public Control {
    Q_OBJECT
public:
    explicit RadioButton(QString caption = {}) : caption_(std::move(caption)) {}
    const QString& caption() const { return caption_; }
    bool checked() const { return checked_; }
    void setChecked(bool on);
    // Selects the button as the user does: it becomes checked and clicked() follows.
    // Nothing happens when it is disabled or hidden.
    void click();

    // Keeps the buttons of a group exclusive: checking one clears the others.
    static void exclusive(std::initializer_list<RadioButton*> group);

signals:
    void checkedChanged(bool);
    void clicked();

private:
    QString caption_;
    bool checked_ = false;
};

} // namespace kasomir
