#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <gtest/gtest.h>

namespace kasomir::test {

// The line shows its whole text from its start, measured with the face it shows it in.
inline void expectWholeText(const QLineEdit& line)
{
    const int frame = line.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &line);
    EXPECT_LE(line.fontMetrics().horizontalAdvance(line.text()) + 2 * frame + 4, line.width())
        << line.objectName().toStdString() << " \"" << line.text().toStdString() << '"';
    EXPECT_EQ(line.cursorPosition(), 0) << line.objectName().toStdString();
}

// The label shows its whole text inside its frame.
inline void expectWholeText(const QLabel& label)
{
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.contentsRect().width())
        << label.objectName().toStdString() << " \"" << label.text().toStdString() << '"';
}

} // namespace kasomir::test
