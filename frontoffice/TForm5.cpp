/*
 * Prepares the four-column bill grid and turns a press of one of the three buttons into a number
 * in Izbor, which the caller reads once the dialog has closed.
 */
#include "frontoffice/TForm5.h"

namespace kasomir {

TForm5::TForm5()
{
    Tekst.setReadOnly(true);
    sgRacun.setSize(Rows, Cols);
    const int widths[Cols] = {83, 245, 111, 110};
    for (int col = 0; col < Cols; ++col)
        sgRacun.setColWidth(col, widths[col]);
    // Row 0 is the header; the current row is the first line below it.
    sgRacun.setRow(1);
    connect(&BitBtn1, &Button::clicked, this, [this] { izaberi(1); });
    connect(&BitBtn2, &Button::clicked, this, [this] { izaberi(2); });
    connect(&BitBtn3, &Button::clicked, this, [this] { izaberi(3); });
}

void TForm5::onShow()
{
    const QString header[Cols] = {QStringLiteral("SIFRA"), QStringLiteral(" ARTIKAL"), QStringLiteral("  KOLICINA"),
                                  QStringLiteral("      CENA")};
    for (int col = 0; col < Cols; ++col)
        sgRacun.setCell(col, 0, header[col]);
}

void TForm5::izaberi(qint32 izbor)
{
    // The choice is stored before close(), so whatever reacts to the closing already finds it in
    // Izbor.
    Izbor = izbor;
    close();
}

} // namespace kasomir
