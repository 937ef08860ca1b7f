/*
 * Builds the menu dialog from a TGlavna model: the title follows the model's caption, and six push
 * buttons are bound to the model's buttons.
 */
#include "app/qt/GlavnaWindow.h"

#include "core/bind/Bind.h"

#include <QPushButton>

namespace kasomir {

GlavnaWindow::GlavnaWindow(TGlavna& m, QWidget* owner) : QDialog(owner)
{
    setObjectName(m.windowName());
    setWindowTitle(m.Caption.caption());
    connect(&m.Caption, &Label::captionChanged, this, &QWidget::setWindowTitle);
    // The model asks for the close and the dialog ends itself, with Accepted as its result.
    connect(&m, &ModalModel::closeRequested, this, [this] { done(Accepted); });
    setFixedSize(520, 300);

    QFont font = this->font();
    font.setPointSize(12);
    font.setBold(true);
    // Columns start at 20 and 270; with a width of 230 the first ends at 250, leaving a gap of 20.
    const struct {
        Button* model;
        const char* name;
        int left;
        int top;
    } buttons[] = {
        {&m.Kasa, "Kasa", 20, 20},          {&m.Artikli, "Artikli", 270, 20},
        {&m.BtnPos, "BtnPos", 20, 110},     {&m.BtnSifarnik, "BtnSifarnik", 270, 110},
        {&m.BtnRestoran, "BtnRestoran", 20, 200}, {&m.BitBtn1, "BitBtn1", 270, 200},
    };
    for (const auto& b : buttons) {
        auto* w = new QPushButton(this);
        w->setObjectName(QLatin1String(b.name));
        w->setGeometry(b.left, b.top, 230, 70);
        w->setFont(font);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then
        // press one.
        w->setAutoDefault(false);
        bind(*b.model, w);
    }
}

} // namespace kasomir
