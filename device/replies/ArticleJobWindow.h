#pragma once

#include "data/mirror/ArticleMirror.h"
#include "data/mirror/ArticleMirrorFile.h"

#include <QString>

namespace kasomir {

class TForm1;

// What every device's article jobs do to the article window and the mirror file.
namespace articlejob {

// The counter LblCount of the article window, when it is open.
void showCount(TForm1& link, const QString& text);
// The article window's grid shows the mirror again.
void refreshGrid(TForm1& link);
// The article window's job buttons enabled (with BtnSync when asked) and the cursor back to normal.
void releaseWindow(TForm1& link, bool withSync);
// One mirror row written to the device under its number.
void writeRow(TForm1& link, const MirrorRow& row);
// The mirror saved to its file; a failure is shown to the user.
void saveMirror(TForm1& link, const ArticleMirrorFile& file, ArticleMirror& mirror);

} // namespace articlejob

} // namespace kasomir
