#include <QGuiApplication>
#include <gtest/gtest.h>

// Core tests run under a QGuiApplication so that text layout, images and fonts behave as in the
// program; the offscreen platform keeps them headless.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
