#pragma once

// Making a window's child widgets: named, placed at fixed coordinates, bound to their model.

#include "core/bind/Bind.h"

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QWidget>

namespace kasomir {

// A new child widget of the window with the object name and geometry, bound to the model.
template <class Widget, class Model>
Widget* placed(QWidget* window, Model& model, const char* name, QRect where)
{
    auto* w = new Widget(window);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(where);
    bind(model, w);
    return w;
}

// A push button placed as above that Enter in another control of the window never presses.
inline QPushButton* placedButton(QWidget* window, Button& model, const char* name, QRect where)
{
    auto* w = placed<QPushButton>(window, model, name, where);
    w->setAutoDefault(false);
    return w;
}

inline void setPointSize(QWidget* w, int points, bool bold = false)
{
    QFont f = w->font();
    f.setPointSize(points);
    f.setBold(bold);
    w->setFont(f);
}

inline void setTextColor(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    w->setPalette(p);
}

// A status line shows the beginning of its message: a message longer than the line is cut at
// its end, never at its start.
inline void showFromStart(QLineEdit* status)
{
    QObject::connect(status, &QLineEdit::textChanged, status, [status] { status->setCursorPosition(0); });
}

} // namespace kasomir
