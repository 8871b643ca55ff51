// board_test_main.cpp - runs the board tests inside a QApplication on the
// offscreen platform, with a private settings store and the Qt back end of
// window messages.
#include "qt_message_pump.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    board_test::installQtMessagePump();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    board_test::removeQtMessagePump();
    return result;
}
