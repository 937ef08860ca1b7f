#pragma once

#include "core/Controls.h"
#include "dialogs/ModalModel.h"

#include <QDialog>

namespace kasomir {

class TForm3;
class TForm4;

// The log-in dialog: a label, a code field that shows "*" for every character, "OK" and
// "Otkaz". It has no window buttons; Enter in the code field presses "OK", Escape "Otkaz".
class LoginWindow : public QDialog {
    Q_OBJECT
public:
    LoginWindow(TForm3& model, QWidget* owner = nullptr);
    LoginWindow(TForm4& model, QWidget* owner = nullptr);
    void reject() override;

private:
    struct Controls {
        ModalModel& model;
        Label& caption;
        Label& label;
        TextField& sifra;
        Button& ok;
        Button& otkaz;
    };
    LoginWindow(const Controls& controls, QWidget* owner);

    Button& otkaz_;
};

} // namespace kasomir
