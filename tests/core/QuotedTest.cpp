/*
 * Checks the two ways of shortening text for display, to a short piece on one line and to a
 * limited block of lines, and their use by bound widgets.
 */
#include "core/Quoted.h"
#include "core/bind/Bind.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace kasomir;

TEST(Quoted, AReadablePieceOnOneLine)
{
    EXPECT_EQ(quoted(u"7777"), QStringLiteral("7777"));
    EXPECT_EQ(quoted(QString(40, u'x')), QString(40, u'x'));
    // Exactly 40 characters stay whole; anything longer is cut to 40 and gets an ellipsis after
    // them.
    EXPECT_EQ(quoted(QString(10 * 1024 * 1024, u'7')), QString(40, u'7') + QChar(0x2026));
    // The length 8 is given because the text contains a NUL. Each control character becomes one
    // blank, so CR LF leaves two.
    EXPECT_EQ(quoted(QStringView(u"a\r\nb\tc\0d", 8), 40), QStringLiteral("a  b c d"));
    EXPECT_EQ(quoted(u"abcdef", 3), QStringLiteral("abc") + QChar(0x2026));
}

TEST(Quoted, ShownTextKeepsLinesAndCutsWhatCannotBeLaidOutInAMoment)
{
    EXPECT_EQ(shownText(QStringLiteral("Prodavnica\nBeograd\n")), QStringLiteral("Prodavnica\nBeograd\n"));
    // The first limit is for the whole text, the second for each line: a line cut to 3 characters
    // does not take the lines after it along.
    EXPECT_EQ(shownText(QStringLiteral("abcdef\nxy"), 100, 3), QStringLiteral("abc\nxy"));
    EXPECT_EQ(shownText(QStringLiteral("abcdef\nxy"), 5, 100), QStringLiteral("abcde"));
    const QString megabyteLine = QString(1024 * 1024, u'F') + QStringLiteral("\nMesto");
    EXPECT_EQ(shownText(megabyteLine), QString(kShownLineLength, u'F') + QStringLiteral("\nMesto"));
    // Line breaks count towards the whole length, so a text of nothing but breaks is cut as well.
    EXPECT_LE(shownText(QString(kShownTextLength * 2, u'\n')).size(), kShownTextLength);
}

// A memo or label bound to a model lays out at most what shownText keeps: an owner file of a
// megabyte-long line or a message quoting a whole file shows at once.
TEST(Quoted, BoundMemoAndLabelShowAReadableAmount)
{
    // Declared first, so it is destroyed after the models; it owns both widgets.
    QWidget window;
    TextField memo;
    Label label;
    auto* edit = new QPlainTextEdit(&window);
    auto* caption = new QLabel(&window);
    bind(memo, edit);
    bind(label, caption);
    const QString huge = QString(1024 * 1024, u'F') + QStringLiteral("\nMesto");
    memo.setText(huge);
    label.setCaption(huge);
    EXPECT_EQ(edit->toPlainText(), shownText(huge));
    EXPECT_EQ(memo.text(), huge) << "the model keeps the whole text";
    EXPECT_EQ(caption->text(), shownText(huge));
    memo.setText(QStringLiteral("Firma\nMesto\n"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Firma\nMesto\n"));
}
