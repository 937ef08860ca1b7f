#pragma once

// Making a window's child widgets: named, placed at fixed coordinates, bound to their model.

#include "core/bind/Bind.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QStyle>
#include <QStyleOptionFrame>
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

// A bill's total: large bold figures at the right of a frame drawn on all four sides.
inline void showAsTotal(QLabel* total, int points)
{
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setFrameShape(QFrame::Box);
    total->setFrameShadow(QFrame::Plain);
    setPointSize(total, points, true);
}

// A status line shows its whole message from its start: a message longer than the line is
// written in a smaller face, down to 6 points, before it is cut at its end.
inline void showWholeMessage(QLineEdit* status)
{
    const QFont face = status->font();
    QObject::connect(status, &QLineEdit::textChanged, status, [status, face](const QString& text) {
        QStyleOptionFrame option;
        option.initFrom(status);
        option.lineWidth = status->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, status);
        // The line's own margin on each side and the cursor.
        const int room = status->style()->subElementRect(QStyle::SE_LineEditContents, &option, status).width() - 5;
        constexpr qreal SmallestPoints = 6;
        QFont fitted = face;
        while (fitted.pointSizeF() > SmallestPoints && QFontMetrics(fitted).horizontalAdvance(text) > room)
            fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
        status->setFont(fitted);
        status->setCursorPosition(0);
    });
}

} // namespace kasomir
