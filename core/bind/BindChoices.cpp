/*
 * Connects item lists and radio buttons to their widgets in both directions. A user's choice goes
 * to the model through pick or click, and the widget is then set from the model's state, since the
 * model may refuse the choice. Changes from the model are written to combo boxes and lists with
 * signals blocked, so that they do not come back as picks.
 */
#include "core/bind/BindChoices.h"

#include "core/bind/Bind.h"
#include "core/bind/ListKeys.h"

#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>

namespace kasomir {

namespace {

void showItems(const ItemList& m, QComboBox* w)
{
    // Clearing and refilling moves the current index by itself, so the model's index is put back
    // at the end.
    const QSignalBlocker blocker(w);
    w->clear();
    w->addItems(m.items());
    w->setCurrentIndex(m.itemIndex());
}

void showItems(const ItemList& m, QListWidget* w)
{
    const QSignalBlocker blocker(w);
    w->clear();
    w->addItems(m.items());
    w->setCurrentRow(m.itemIndex());
}

} // namespace

void bind(ItemList& m, QComboBox* w)
{
    bind(static_cast<const Control&>(m), w);
    showItems(m, w);
    QObject::connect(&m, &ItemList::itemsChanged, w, [&m, w] { showItems(m, w); });
    QObject::connect(&m, &ItemList::itemIndexChanged, w, [w](int i) {
        const QSignalBlocker blocker(w);
        w->setCurrentIndex(i);
    });
    // Qt emits activated for a user's choice, not for setCurrentIndex.
    QObject::connect(w, &QComboBox::activated, &m, [&m, w](int i) {
        m.pick(i);
        // A pick the model refused leaves the widget showing the model's item.
        const QSignalBlocker blocker(w);
        w->setCurrentIndex(m.itemIndex());
    });
}

void bind(ItemList& m, QListWidget* w)
{
    bind(static_cast<const Control&>(m), w);
    doubleClickOnEnter(w);
    showItems(m, w);
    QObject::connect(&m, &ItemList::itemsChanged, w, [&m, w] { showItems(m, w); });
    QObject::connect(&m, &ItemList::itemIndexChanged, w, [w](int i) {
        const QSignalBlocker blocker(w);
        w->setCurrentRow(i);
    });
    QObject::connect(w, &QListWidget::currentRowChanged, &m, [&m, w](int row) {
        // currentRowChanged also comes from changes made in code, so a row the model already has
        // is not picked again.
        if (row != m.itemIndex())
            m.pick(row);
        const QSignalBlocker blocker(w);
        w->setCurrentRow(m.itemIndex());
    });
}

void bind(RadioButton& m, QRadioButton* w)
{
    bind(static_cast<const Control&>(m), w);
    // Qt refuses to uncheck the checked button of an auto-exclusive group, which would block the
    // model's own unchecking.
    w->setAutoExclusive(false);
    w->setText(m.caption());
    w->setChecked(m.checked());
    QObject::connect(&m, &RadioButton::checkedChanged, w, &QRadioButton::setChecked);
    QObject::connect(w, &QRadioButton::clicked, &m, [&m, w] {
        m.click();
        // A click on a checked button, or one the model refused, shows the model's state.
        w->setChecked(m.checked());
    });
}

} // namespace kasomir
