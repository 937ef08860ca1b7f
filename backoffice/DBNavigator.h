#pragma once

#include "core/Controls.h"

namespace kasomir {

class DataSet;

// The navigator of a grid's dataset: first, prior, next, last, insert and delete; delete
// asks no confirmation. Which buttons show is the window's choice.
class DBNavigator : public Control {
    Q_OBJECT
public:
    enum Btn { First, Prior, Next, Last, Insert, Delete };

    explicit DBNavigator(DataSet& dataSet) : dataSet_(dataSet) {}
    bool editButtons() const { return editButtons_; }
    // Insert and delete shown besides the four moves.
    void setEditButtons(bool on);
    // A press as the user makes it; a refusal of the table rules ends it after their message.
    void press(Btn button);

signals:
    void editButtonsChanged(bool);

private:
    DataSet& dataSet_;
    bool editButtons_ = true;
};

} // namespace kasomir
