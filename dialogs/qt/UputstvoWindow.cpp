/*
 * Lays out the instructions window: the memo fills the width less a margin of 8 on both sides,
 * with the button centred below it.
 */
#include "UputstvoWindow.h"

namespace kasomir {

UputstvoWindow::UputstvoWindow(TUputstvo& m, QWidget* owner) : MessageWindow(m, owner, {Width, Height})
{
    setWindowTitle(m.Caption.caption());
    addText(m.Memo1, "Memo1", {8, 8, Width - 16, 184});
    addButton(m.BitBtn1, "BitBtn1", (Width - ButtonWidth) / 2, 204);
}

} // namespace kasomir
