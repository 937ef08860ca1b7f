#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace kasomir::test {

// Pictures of the windows for a look by eye, under the build tree; the test target defines
// KASOMIR_SCREENSHOT_DIR.
inline void saveScreenshot(QWidget& window, const QString& name)
{
    const QString folder = QStringLiteral(KASOMIR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

} // namespace kasomir::test
