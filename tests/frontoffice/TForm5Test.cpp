/*
 * Shows one TForm5 several times through the scripted dialog service and checks which button
 * number it keeps and which grid cells a showing rewrites.
 */
#include "frontoffice/TForm5.h"
#include "tests/support/ScriptedDialogService.h"

#include <gtest/gtest.h>

using namespace kasomir;

TEST(TForm5, ShowsTheHeaderAndRecordsTheButtonPressed)
{
    TForm5 form;
    EXPECT_EQ(form.sgRacun.rowCount(), 1000);
    EXPECT_EQ(form.sgRacun.colCount(), 4);
    EXPECT_EQ(QVector<int>({form.sgRacun.colWidth(0), form.sgRacun.colWidth(1), form.sgRacun.colWidth(2),
                            form.sgRacun.colWidth(3)}),
              QVector<int>({83, 245, 111, 110}));
    // Showing the form writes the heading row again, so this text must be gone afterwards, while
    // the article in row 1 must stay.
    form.sgRacun.setCell(1, 0, QStringLiteral("stari naslov"));
    form.sgRacun.setCell(1, 1, QStringLiteral("Hleb"));

    ScriptedDialogService service;
    const struct {
        Button TForm5::*button;
        qint32 izbor;
    } presses[] = {{&TForm5::BitBtn3, 3}, {&TForm5::BitBtn1, 1}, {&TForm5::BitBtn2, 2}};
    for (const auto& p : presses) {
        service.expect(QStringLiteral("TForm5"), ScriptedDialogService::press(p.button));
        service.showModal(form);
        service.verify();
        EXPECT_EQ(form.Izbor, p.izbor);
    }
    EXPECT_EQ(form.sgRacun.rowCells(0), (QStringList{"SIFRA", " ARTIKAL", "  KOLICINA", "      CENA"}));
    EXPECT_EQ(form.sgRacun.cell(1, 1), QStringLiteral("Hleb"));

    // Showing it again does not reset the last choice.
    form.onShow();
    EXPECT_EQ(form.Izbor, 2);
}
