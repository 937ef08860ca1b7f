#pragma once

#include <QDialog>

namespace kasomir {

class Button;
class Label;
class ModalModel;
class TextField;

// The frame of the message windows: a fixed-size dialog without window buttons that stays
// on top and is centred on its owner. Only the model's own buttons close it: Escape presses
// the window's escape button while it is shown, and is ignored otherwise, as are close
// requests of the window system, so that every answer is one the model recorded.
class MessageWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int ButtonWidth = 75;
    static constexpr int ButtonHeight = 25;

    MessageWindow(ModalModel& model, QWidget* owner, QSize size);
    void reject() override;

protected:
    // The centred title line across the top.
    void addTitle(Label& model);
    // The message text; the keyboard focus stays on the buttons.
    void addText(TextField& model, const char* name, const QRect& geometry);
    // A button at the given place; the model's left, when it states one, moves it.
    void addButton(Button& model, const char* name, int left, int top);
    // The button that Escape presses.
    void setEscapeButton(Button& model) { escape_ = &model; }

private:
    Button* escape_ = nullptr;
};

} // namespace kasomir
