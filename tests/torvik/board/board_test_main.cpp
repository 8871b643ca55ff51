// board_test_main.cpp - runs the board tests inside a QApplication on the
// offscreen platform, with a private settings store and the program's Qt
// back end of window messages.
#include "qt_message_backend.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QtMessageBackend messages;  // the program's own back end
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
