#include "Bind.h"

#include "core/Quoted.h"
#include "core/bind/ButtonKeys.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QWidget>

namespace kasomir {

namespace {

void moveLeft(QWidget* w, int x)
{
    if (x >= 0)
        w->move(x, w->y());
}

// A length of 0 means no limit; QLineEdit's own default stands for that.
int lineEditLimit(int maxLength) { return maxLength > 0 ? maxLength : 32767; }

// A text the model sets replaces the memo's, with the cursor after it; a text too long to lay
// out in a moment is shown cut (shownText) while the model keeps it whole, until the user edits
// what is shown.
void showText(QPlainTextEdit* w, const QString& t)
{
    const QString shown = shownText(t);
    if (w->toPlainText() == shown)
        return;
    const QSignalBlocker quiet(w);
    w->setPlainText(shown);
    w->moveCursor(QTextCursor::End);
}

} // namespace

void bind(const Control& m, QWidget* w)
{
    w->setEnabled(m.enabled());
    w->setVisible(m.visible());
    moveLeft(w, m.left());
    QObject::connect(&m, &Control::enabledChanged, w, &QWidget::setEnabled);
    QObject::connect(&m, &Control::visibleChanged, w, &QWidget::setVisible);
    QObject::connect(&m, &Control::leftChanged, w, [w](int x) { moveLeft(w, x); });
    QObject::connect(&m, &Control::focusRequested, w, [w] { w->setFocus(); });
}

void bind(TextField& m, QLineEdit* w)
{
    bind(static_cast<const Control&>(m), w);
    w->setMaxLength(lineEditLimit(m.maxLength()));
    w->setReadOnly(m.readOnly());
    w->setText(m.text());
    QObject::connect(&m, &TextField::textChanged, w, [w](const QString& t) {
        if (w->text() != t)
            w->setText(t);
    });
    QObject::connect(&m, &TextField::readOnlyChanged, w, &QLineEdit::setReadOnly);
    QObject::connect(&m, &TextField::maxLengthChanged, w, [w](int n) { w->setMaxLength(lineEditLimit(n)); });
    QObject::connect(w, &QLineEdit::textEdited, &m, &TextField::setText);
}

void bind(TextField& m, QPlainTextEdit* w)
{
    bind(static_cast<const Control&>(m), w);
    w->setReadOnly(m.readOnly());
    showText(w, m.text());
    QObject::connect(&m, &TextField::textChanged, w, [w](const QString& t) { showText(w, t); });
    QObject::connect(&m, &TextField::readOnlyChanged, w, &QPlainTextEdit::setReadOnly);
    QObject::connect(w, &QPlainTextEdit::textChanged, &m, [&m, w] {
        m.setText(w->toPlainText());
        // The model cuts a text longer than its limit; the widget shows what was kept.
        showText(w, m.text());
    });
}

void bind(const Label& m, QLabel* w)
{
    bind(static_cast<const Control&>(m), w);
    w->setText(shownText(m.caption()));
    QObject::connect(&m, &Label::captionChanged, w, [w](const QString& t) { w->setText(shownText(t)); });
}

void bind(Button& m, QAbstractButton* w)
{
    bind(static_cast<const Control&>(m), w);
    w->setText(m.caption());
    QObject::connect(&m, &Button::captionChanged, w, &QAbstractButton::setText);
    QObject::connect(w, &QAbstractButton::clicked, &m, &Button::click);
    pressByKeys(w);
}

void bind(CheckBox& m, QCheckBox* w)
{
    bind(static_cast<const Control&>(m), w);
    w->setText(m.caption());
    w->setChecked(m.checked());
    QObject::connect(&m, &CheckBox::checkedChanged, w, &QCheckBox::setChecked);
    QObject::connect(w, &QCheckBox::toggled, &m, &CheckBox::setChecked);
}

} // namespace kasomir
