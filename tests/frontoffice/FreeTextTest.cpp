/*
 * Checks how typed text is cut into numbered lines with a style, and how the form passes them on.
 * The cutting is tested on its own first; the form tests then press the form's buttons and read
 * what a recording link received. Signal counts and recorded calls add up within a test, so the
 * later checks include the earlier steps.
 */
#include "frontoffice/TFrmFreeText.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kasomir;

namespace {

QString numbered(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("red %1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

// Keeps one entry per call, so a document begun with no lines can be told from no call at all.
class FakeLink : public FreeTextLink {
public:
    int billSendingCleared = 0;
    QVector<QVector<FreeTextLine>> begun;
    void clearBillSending() override { ++billSendingCleared; }
    void beginFreeText(const QVector<FreeTextLine>& lines) override { begun.append(lines); }
};

} // namespace

TEST(CutFreeText, CutsEachLineToItsStyleAndStopsAtTheFirstEmptyLine)
{
    const QString forty = QStringLiteral("0123456789ABCDEFGHIJ0123456789abcdefghij");
    const struct {
        const char* what;
        QString text;
        bool bold;
        QVector<FreeTextLine> lines;
    } cases[] = {
        {"first line empty", QStringLiteral("\nHvala"), false, {}},
        {"nothing typed", QString(), false, {}},
        {"40 characters normal", forty, false, {{1, forty.left(32), 0}}},
        {"40 characters bold", forty + QStringLiteral("\nkraj"), true, {{1, forty.left(16), 1}, {2, "kraj", 1}}},
        {"empty line ends the text", QStringLiteral("prvi\n\ntreci"), false, {{1, "prvi", 0}}},
        {"blanks are a line", QStringLiteral("prvi\n   \ntreci"), false,
         {{1, "prvi", 0}, {2, "   ", 0}, {3, "treci", 0}}},
        {"line ends with carriage return", QStringLiteral("prvi\r\ndrugi\r\n"), false, {{1, "prvi", 0}, {2, "drugi", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cutFreeText(c.text, c.bold), c.lines);
    }
}

// Lines past the limit are dropped without an error: of 300 typed, 256 to 300 are missing and the
// last one kept has number 255.
TEST(CutFreeText, QueuesAtMost255Lines)
{
    const QVector<FreeTextLine> lines = cutFreeText(numbered(300), false);
    ASSERT_EQ(lines.size(), 255);
    EXPECT_EQ(lines.first(), (FreeTextLine{1, "red 1", 0}));
    EXPECT_EQ(lines.last(), (FreeTextLine{255, "red 255", 0}));
}

TEST(TFrmFreeText, OpeningClearsBillSendingAndTheText)
{
    FakeLink link;
    TFrmFreeText frm(link);
    QSignalSpy shown(&frm, &TFrmFreeText::showRequested);
    // Bold and an old text are set first, so that the opening has something to keep or clear.
    frm.rbBold.click();
    frm.Memo1.setText(QStringLiteral("staro"));

    frm.otvori(false);
    EXPECT_EQ(link.billSendingCleared, 1);
    EXPECT_EQ(frm.Memo1.text(), QString());
    EXPECT_TRUE(frm.rbBold.checked()) << "the restaurant keeps the style chosen last";
    EXPECT_EQ(shown.count(), 1);

    // With true the style goes back to normal, whatever was chosen before.
    frm.otvori(true);
    EXPECT_TRUE(frm.rbNormal.checked());
    EXPECT_FALSE(frm.rbBold.checked());
    // Opening alone sends nothing to the link.
    EXPECT_TRUE(link.begun.isEmpty());
}

TEST(TFrmFreeText, OkHandsTheLinesToTheLinkAndOtkazSendsNothing)
{
    FakeLink link;
    TFrmFreeText frm(link);
    QSignalSpy closed(&frm, &TFrmFreeText::closeRequested);

    frm.Memo1.setText(QStringLiteral("ne salje se"));
    // Otkaz drops the text as well, so it does not come back at the next opening.
    frm.BtnOtkaz.click();
    EXPECT_TRUE(link.begun.isEmpty());
    EXPECT_EQ(frm.Memo1.text(), QString());
    EXPECT_EQ(closed.count(), 1);

    frm.rbBold.click();
    frm.Memo1.setText(QStringLiteral("Dobro dosli u nasu prodavnicu\nHvala"));
    frm.BtnOK.click();
    ASSERT_EQ(link.begun.size(), 1);
    // Bold cuts the first line after 16 characters, in the middle of "nasu".
    EXPECT_EQ(link.begun[0], (QVector<FreeTextLine>{{1, "Dobro dosli u na", 1}, {2, "Hvala", 1}}));
    EXPECT_EQ(frm.Memo1.text(), QString());
    // One close from Otkaz and one from OK.
    EXPECT_EQ(closed.count(), 2);

    // A text with an empty first line still starts the document, with no lines.
    frm.Memo1.setText(QStringLiteral("\nposle"));
    frm.BtnOK.click();
    ASSERT_EQ(link.begun.size(), 2);
    EXPECT_TRUE(link.begun[1].isEmpty());
}
