#pragma once

#include <QLineEdit>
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

// A status line shows the beginning of its message: a message longer than the line is cut at
// its end, never at its start.
inline void showFromStart(QLineEdit* status)
{
    QObject::connect(status, &QLineEdit::textChanged, status, [status] { status->setCursorPosition(0); });
}

inline void setPointSize(QWidget* w, int points, bool bold = false)
{
    QFont f = w->font();
    f.setPointSize(points);
    f.setBold(bold);
    w->setFont(f);
}

} // namespace kasomir
