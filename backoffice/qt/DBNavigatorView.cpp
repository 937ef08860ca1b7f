/*
 * Builds a row of tool buttons that drive a DBNavigator. A click calls press with the button's own
 * code, and the navigator's editButtonsChanged signal in turn shows or hides the insert and delete
 * buttons.
 */
#include "backoffice/qt/DBNavigatorView.h"

#include "core/bind/Bind.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace kasomir {

DBNavigatorView::DBNavigatorView(DBNavigator& navigator, QWidget* parent) : QWidget(parent)
{
    bind(static_cast<const Control&>(navigator), this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    const struct {
        DBNavigator::Btn button;
        const char* text;
        const char* name;
    } buttons[] = {{DBNavigator::First, "|<", "nbFirst"}, {DBNavigator::Prior, "<", "nbPrior"},
                   {DBNavigator::Next, ">", "nbNext"},    {DBNavigator::Last, ">|", "nbLast"},
                   {DBNavigator::Insert, "+", "nbInsert"}, {DBNavigator::Delete, "-", "nbDelete"}};
    for (const auto& b : buttons) {
        auto* w = new QToolButton(this);
        w->setObjectName(QLatin1String(b.name));
        w->setText(QLatin1String(b.text));
        w->setFixedSize(28, 24);
        // A click leaves the keyboard focus where it was, for instance in the grid.
        w->setFocusPolicy(Qt::NoFocus);
        row->addWidget(w);
        // The code is copied into the lambda because b is gone after the loop.
        connect(w, &QToolButton::clicked, &navigator, [&navigator, button = b.button] { navigator.press(button); });
        if (b.button == DBNavigator::Insert || b.button == DBNavigator::Delete) {
            // The signal reports later changes only, so the present state has to be applied here
            // first.
            w->setVisible(navigator.editButtons());
            connect(&navigator, &DBNavigator::editButtonsChanged, w, &QWidget::setVisible);
        }
    }
    row->addStretch();
}

} // namespace kasomir
