#include <QApplication>

#include <gtest/gtest.h>

// Every test program gets an application object, so printing and widget code can paint; the
// offscreen platform is set by CTest, and here too for a test program started by hand.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
