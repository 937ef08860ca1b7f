/*
 * Places the title, the text and the six buttons of TDialog; which of them are seen is decided by
 * the model.
 */
#include "DialogWindow.h"

namespace kasomir {

DialogWindow::DialogWindow(TDialog& m, QWidget* owner) : MessageWindow(m, owner, {TDialog::Width, TDialog::Height})
{
    constexpr int buttonTop = 135;
    constexpr int leftPlace = 40;
    constexpr int middlePlace = 152;
    constexpr int rightPlace = 264;
    addTitle(m.Naslov);
    addText(m.tekst, "tekst", {8, 30, 370, 95});
    // Button1 shares its place with BtnErrOk, and Button2 with BtnRepeat. This works because
    // TDialog::onShow never shows the question and error buttons together.
    addButton(m.Button1, "Button1", leftPlace, buttonTop);
    addButton(m.Button2, "Button2", rightPlace, buttonTop);
    addButton(m.BtnErrOk, "BtnErrOk", leftPlace, buttonTop);
    addButton(m.BtnErrStop, "BtnErrStop", middlePlace, buttonTop);
    addButton(m.BtnRepeat, "BtnRepeat", rightPlace, buttonTop);
    addButton(m.BtnOK, "BtnOK", middlePlace, buttonTop);
}

} // namespace kasomir
