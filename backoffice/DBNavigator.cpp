/*
 * Turns navigator presses into moves, inserts and deletes on the bound dataset, each run inside
 * korakTabele.
 */
#include "backoffice/DBNavigator.h"

#include "backoffice/KorakTabele.h"
#include "data/DataSet.h"

namespace kasomir {

void DBNavigator::setEditButtons(bool on)
{
    if (editButtons_ == on)
        return;
    editButtons_ = on;
    emit editButtonsChanged(on);
}

void DBNavigator::press(Btn button)
{
    // Turning the edit buttons off also blocks Insert and Delete requested from code; the four
    // moves stay available.
    if (!enabled() || !visible() || ((button == Insert || button == Delete) && !editButtons_))
        return;
    korakTabele([&] {
        switch (button) {
        case First: dataSet_.first(); break;
        case Prior: dataSet_.prior(); break;
        case Next: dataSet_.next(); break;
        case Last: dataSet_.last(); break;
        case Insert: dataSet_.insert(); break;
        case Delete:
            // With no rows, remove() is reached just while a row is being edited or inserted.
            if (!dataSet_.isEmpty() || dataSet_.editing())
                dataSet_.remove();
            break;
        }
    });
}

} // namespace kasomir
