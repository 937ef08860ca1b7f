#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

// Every test runs inside one Qt application on the offscreen platform, with the program's
// default locale (Serbian Latin, decimal comma) unless a test sets another.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
