/*
 * Runs the simple message box: onShow arranges it by twoButtons, and a click stores mainAnswer
 * before close() hands control back to the caller.
 */
#include "TDialogMain.h"

namespace kasomir {

TDialogMain::TDialogMain()
{
    tekst.setReadOnly(true);
    connect(&Button1, &Button::clicked, this, &TDialogMain::Button1Click);
    connect(&Button2, &Button::clicked, this, &TDialogMain::Button2Click);
}

void TDialogMain::onShow()
{
    mainAnswer = 0;
    const bool question = twoButtons == 1;
    Button2.setVisible(question);
    // At 103 a button 75 wide ends at 178, which leaves 22 before Button2 at 200.
    Button1.setLeft(question ? 103 : 152);
}

void TDialogMain::Button1Click()
{
    mainAnswer = 1;
    close();
}

void TDialogMain::Button2Click()
{
    mainAnswer = 0;
    close();
}

} // namespace kasomir
