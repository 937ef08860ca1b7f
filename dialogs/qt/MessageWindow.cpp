/*
 * Builds the common frame of the message windows and ties it to a model. Derived constructors add
 * widgets bound to the model's controls; a click reaches the model, which stores its answer and
 * emits closeRequested, and that ends the dialog.
 */
#include "MessageWindow.h"

#include "core/bind/Bind.h"
#include "dialogs/ModalModel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kasomir {

MessageWindow::MessageWindow(ModalModel& model, QWidget* owner, QSize size)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(model.windowName());
    setFixedSize(size);
    // done() is called directly because reject() is overridden here and would not close the
    // window. With this as context, the connection ends with the window while the model lives on.
    connect(&model, &ModalModel::closeRequested, this, [this] { done(Accepted); });
}

void MessageWindow::reject()
{
    // escape_ is null in windows that set no escape button. Clicking the model's button, not
    // closing here, lets its handler store the answer first.
    if (escape_ && escape_->visible() && escape_->enabled())
        escape_->click();
}

void MessageWindow::addTitle(Label& model)
{
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Naslov"));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(8, 8, width() - 16, 17);
    bind(model, label);
}

void MessageWindow::addText(TextField& model, const char* name, const QRect& geometry)
{
    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QLatin1String(name));
    text->setGeometry(geometry);
    text->setFocusPolicy(Qt::NoFocus);
    bind(model, text);
}

void MessageWindow::addButton(Button& model, const char* name, int left, int top)
{
    auto* button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, top, ButtonWidth, ButtonHeight);
    bind(model, button);
}

} // namespace kasomir
