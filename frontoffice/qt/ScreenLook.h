#pragma once

#include <QWidget>

namespace kasomir {

// The sales screens' look: red status texts and larger fonts.

inline void makeRed(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    p.setColor(QPalette::Text, Qt::red);
    w->setPalette(p);
}

inline void setPointSize(QWidget* w, int points, bool bold = false)
{
    QFont f = w->font();
    f.setPointSize(points);
    f.setBold(bold);
    w->setFont(f);
}

} // namespace kasomir
