// interpreter_bootstrap_test.cpp - bootstrapping the interpreter into the
// simulated board's monitor, and the two failure messages.
#include "interpreter_bootstrap.h"
#include "tty_fixture.h"

#include <platform/winmsg.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <thread>

namespace board_test {
namespace {

constexpr char kScript[] = "bootstrap script";
constexpr char kMonitor[] = "vantle monitor image";
// Four data bytes at 0x0100, then the end record.
constexpr char kProgramHex[] = ":0401000001020304F1\n:00000001FF\n";
// Two data bytes at 0x2000.
constexpr char kInterpreterHex[] = ":02200000AABB79\n:00000001FF\n";

class InterpreterBootstrapTest : public TtyFixture {
  protected:
    void SetUp() override {
        TtyFixture::SetUp();
        board.set_upload_sizes(sizeof kScript - 1, sizeof kMonitor - 1);
        settings::kDirectory.write(images.path());
        writeImage("kbas_o.bin", kScript);
        writeImage("kmon_o.bin", kMonitor);
        writeImage("kgen.hex", kProgramHex);
        writeImage("kboot.hex", kInterpreterHex);
    }

    void writeImage(const char* name, const char* content) {
        QFile file(images.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    int bootstrapOrla() {
        return bar->bootstrap(TtyDockingBar::kHandshake, "kbas_o.bin", "kmon_o.bin", "kgen.hex");
    }

    QTemporaryDir images;
};

TEST_F(InterpreterBootstrapTest, LoadsMonitorProgramAndInterpreterThenStartsIt) {
    openFrame();
    ASSERT_EQ(bootstrapOrla(), 1);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(board.script(), kScript);
    EXPECT_EQ(board.monitor_image(), kMonitor);
    const auto memory = board.memory();
    EXPECT_EQ(memory.at(0x0100), 0x01);
    EXPECT_EQ(memory.at(0x0103), 0x04);
    EXPECT_EQ(memory.at(0x2000), 0xAA);
    EXPECT_EQ(memory.at(0x2001), 0xBB);
    EXPECT_TRUE(boardReceived("g"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return board.mode() == boardsim::Mode::Interpreter; }));
    // The progress texts in order; the board's own traffic (its monitor's
    // banner) may show between them.
    const QString text = terminalText();
    const qsizetype downloading =
        text.indexOf("Downloading the DRUVO interpreter. Please wait...  ");
    EXPECT_TRUE(text.startsWith("Bootstrapping...  OK\n")) << text.toStdString();
    EXPECT_GT(downloading, 0) << text.toStdString();
    EXPECT_GT(text.indexOf("OK\nType \"help\" for instructions...\n"), downloading)
        << text.toStdString();
}

// The library's waits handle window messages. Here every turn of the event
// loop inside them first takes a while (the board answers meanwhile) and
// then delivers a raw notification to the terminal, as a notification still
// pending behind a slow event would be. The terminal must leave the board's
// answers to the waits.
TEST_F(InterpreterBootstrapTest, TheTerminalLeavesTheBoardsAnswersToTheSequence) {
    openFrame();
    QTimer lateNotification;
    QObject::connect(&lateNotification, &QTimer::timeout, [this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        tvk::sendMessage(bar->terminal()->windowHandle(), CTtyEdit::kRawCharMessage, 0, 0);
    });
    lateNotification.start(0);
    EXPECT_EQ(bootstrapOrla(), 1);
    lateNotification.stop();
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return board.mode() == boardsim::Mode::Interpreter; }));
}

TEST_F(InterpreterBootstrapTest, AFailedHandshakeAsksForAReset) {
    openFrame();
    board.set_faults({.no_handshake = true});
    EXPECT_EQ(bootstrapOrla(), 0);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_TRUE(prompts.asked[0].text.endsWith("\r\n\r\nPress RESET on the board and try again"));
    EXPECT_EQ(prompts.asked[0].caption, "Error - Bootstrap failed.");
    EXPECT_EQ(prompts.asked[0].icon, QMessageBox::Critical);
    EXPECT_EQ(prompts.beeps, std::vector<UserPrompts::Beep>{UserPrompts::Beep::Stop});
    EXPECT_TRUE(terminalText().startsWith("Bootstrapping...  "));
    EXPECT_FALSE(terminalText().contains("OK"));
}

TEST_F(InterpreterBootstrapTest, AMissingInterpreterImageFailsItsDownload) {
    QFile::remove(images.filePath("kboot.hex"));
    openFrame();
    EXPECT_EQ(bootstrapOrla(), 0);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, "Cannot download kboot.hex");
    EXPECT_EQ(prompts.asked[0].caption, "Error");
    // The board's own answers may follow the progress text once the terminal
    // reads the line again; the download's "OK" never does.
    const QString text = terminalText();
    EXPECT_TRUE(text.contains("Downloading the DRUVO interpreter. Please wait...  ")) << text.toStdString();
    EXPECT_FALSE(text.contains("Type \"help\"")) << text.toStdString();
}

TEST(InterpreterBootstrapPaths, JoinsTheProgramDirectoryWithOneSeparator) {
    using interpreter_bootstrap::imagePath;
    EXPECT_EQ(imagePath("", "kboot.hex"), "kboot.hex");
    EXPECT_EQ(imagePath("/opt/torvik", "kboot.hex"), "/opt/torvik/kboot.hex");
    EXPECT_EQ(imagePath("/opt/torvik/", "kboot.hex"), "/opt/torvik/kboot.hex");
}

}  // namespace
}  // namespace board_test
