/*
 * Builds one dialog for two unrelated model types. Each public constructor gathers references to
 * its model's controls in a Controls value, and the private constructor does the layout and
 * binding from that alone. Enter and Escape are turned into clicks on the model's buttons, and the
 * dialog ends when the model emits closeRequested.
 */
#include "frontoffice/qt/LoginWindow.h"

#include "core/bind/Placed.h"
#include "frontoffice/TForm3.h"
#include "frontoffice/TForm4.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kasomir {

LoginWindow::LoginWindow(TForm3& m, QWidget* owner)
    : LoginWindow(Controls{m, m.Caption, m.Label1, m.edtSifra, m.BitBtn1, m.BitBtn2}, owner)
{
}

LoginWindow::LoginWindow(TForm4& m, QWidget* owner)
    : LoginWindow(Controls{m, m.Caption, m.Label1, m.edtSifra, m.BitBtn1, m.BitBtn2}, owner)
{
}

LoginWindow::LoginWindow(const Controls& c, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), otkaz_(c.otkaz)
{
    setObjectName(c.model.windowName());
    setFixedSize(300, 130);
    setWindowTitle(c.caption.caption());
    connect(&c.caption, &Label::captionChanged, this, &QWidget::setWindowTitle);
    connect(&c.model, &ModalModel::closeRequested, this, [this] { done(Accepted); });

    placed<QLabel>(this, c.label, "Label1", {16, 12, 268, 22});

    auto* sifra = new QLineEdit(this);
    sifra->setObjectName(QStringLiteral("edtSifra"));
    sifra->setGeometry(16, 40, 268, 26);
    sifra->setEchoMode(QLineEdit::Password);
    sifra->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    bind(c.sifra, sifra);
    // The lambda below needs a reference to the button itself, because the Controls value is a
    // temporary that is gone once construction ends.
    Button& ok = c.ok;
    connect(sifra, &QLineEdit::returnPressed, this, [&ok] { ok.click(); });

    const struct {
        Button* model;
        const char* name;
        int left;
    } buttons[] = {{&c.ok, "BitBtn1", 40}, {&c.otkaz, "BitBtn2", 170}};
    for (const auto& b : buttons)
        placedButton(this, *b.model, b.name, {b.left, 84, 90, 30});
    sifra->setFocus();
}

// The base reject() is not called, so the dialog stays open until the model answers the click with
// closeRequested.
void LoginWindow::reject() { otkaz_.click(); }

} // namespace kasomir
