// tty_fixture.h - a frame with the TTY window connected to a simulated
// board on COM1, prompts answered from a script, and a fresh settings store.
#pragma once

#include "profile.h"
#include "program_settings.h"
#include "scripted_prompts.h"
#include "tty_docking_bar.h"
#include "tty_edit.h"

#include <board_sim.h>
#include <gtest/gtest.h>
#include <QMainWindow>
#include <QTest>
#include <memory>

namespace board_test {

class TtyFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        profile::deleteProgramKey();
        board.start();
        settings::setPortDevice(1, QString::fromStdString(board.device_path()));
    }

    void TearDown() override {
        closeFrame();
        board.stop();
    }

    TtyDockingBar& openFrame() {
        frame = std::make_unique<QMainWindow>();
        bar = new TtyDockingBar(frame.get());
        frame->addDockWidget(Qt::BottomDockWidgetArea, bar);
        frame->resize(640, 480);
        frame->show();
        return *bar;
    }

    // Destroys the frame and with it the TTY window (which disconnects and
    // stores its font and colours).
    void closeFrame() {
        frame.reset();
        bar = nullptr;
    }

    QString terminalText() const { return bar->terminal()->contents(); }

    bool waitForTerminal(const QString& needle, int timeoutMs = 5000) {
        return QTest::qWaitFor([&] { return terminalText().contains(needle); }, timeoutMs);
    }

    bool boardReceived(std::string_view needle) {
        return QTest::qWaitFor([&] { return board.received().find(needle) != std::string::npos; },
                               5000);
    }

    gui_test::ScriptedPrompts prompts;
    boardsim::BoardSim board;
    std::unique_ptr<QMainWindow> frame;
    TtyDockingBar* bar = nullptr;
};

}  // namespace board_test
