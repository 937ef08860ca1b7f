#include "DialogMainWindow.h"

namespace kasomir {

DialogMainWindow::DialogMainWindow(TDialogMain& m, QWidget* owner)
    : MessageWindow(m, owner, {TDialogMain::Width, TDialogMain::Height})
{
    constexpr int buttonTop = 102;
    addTitle(m.Naslov);
    addText(m.tekst, "tekst", {8, 30, 370, 62});
    // "U redu" takes its place from the model: centred alone, on the left beside "Otkaz".
    addButton(m.Button1, "Button1", 152, buttonTop);
    addButton(m.Button2, "Button2", 200, buttonTop);
    // Escape answers a question "Otkaz".
    setEscapeButton(m.Button2);
}

} // namespace kasomir
