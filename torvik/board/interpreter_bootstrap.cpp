// interpreter_bootstrap.cpp - monitor bootstrap, interpreter download, start.
#include "interpreter_bootstrap.h"

#include "program_settings.h"
#include "tty_edit.h"
#include "user_prompts.h"

#include <sarn.h>
#include <QDir>
#include <QFile>

namespace interpreter_bootstrap {
namespace {

constexpr int kReportBufferSize = 256;  // the library's report is at most 254 characters
constexpr char kStartInterpreter = 'g';

QString lastReport() {
    char report[kReportBufferSize] = {};
    SarnGetLastReport(report);
    report[kReportBufferSize - 1] = '\0';
    return QString::fromLatin1(report);
}

int failBootstrap(QWidget* dialogParent) {
    UserPrompts::current().beep(UserPrompts::Beep::Stop);
    UserPrompts::current().ask(
        dialogParent,
        {lastReport() + QStringLiteral("\r\n\r\nPress RESET on the board and try again"),
         QStringLiteral("Error - Bootstrap failed."), QMessageBox::Ok, QMessageBox::Critical});
    return 0;
}

// Keeps the terminal off the line for the whole host sequence. The
// library's waits handle window messages, and a raw notification still
// pending there (the board's answer to the bootstrap's last CR can arrive
// after the bootstrap returned) would let the terminal take bytes the next
// wait is for, the interpreter download's acknowledgements among them. What
// the board said meanwhile is read when the sequence ends. While the terminal
// does not read, its progress texts are shown at once.
class LineOwnership {
  public:
    explicit LineOwnership(CTtyEdit& terminal) : terminal_(terminal) {
        terminal_.setReaderPaused(true);
    }
    ~LineOwnership() { terminal_.setReaderPaused(false); }
    LineOwnership(const LineOwnership&) = delete;
    LineOwnership& operator=(const LineOwnership&) = delete;

    void show(const char* text) {
        terminal_.appendBytes(text);
        terminal_.refreshDisplay();
    }

  private:
    CTtyEdit& terminal_;
};

int failInterpreterDownload(QWidget* dialogParent) {
    UserPrompts::current().ask(
        dialogParent, {QStringLiteral("Cannot download kboot.hex"), QStringLiteral("Error"),
                       QMessageBox::Ok, QMessageBox::Critical});
    UserPrompts::current().beep(UserPrompts::Beep::Stop);
    return 0;
}

}  // namespace

QString imagePath(const QString& directory, const QString& fileName) {
    if (directory.isEmpty())
        return fileName;
    const QString separator = QDir::separator();
    return directory.endsWith(separator) ? directory + fileName : directory + separator + fileName;
}

int run(CTtyEdit& terminal, QWidget* dialogParent, char handshake, const QString& scriptName,
        const QString& monitorName, const QString& programName) {
    LineOwnership line(terminal);
    line.show("Bootstrapping...  ");
    const QString directory = settings::kDirectory.read();
    QByteArray script = QFile::encodeName(imagePath(directory, scriptName));
    QByteArray monitor = QFile::encodeName(imagePath(directory, monitorName));
    QByteArray program = QFile::encodeName(imagePath(directory, programName));
    QByteArray interpreter = QFile::encodeName(imagePath(directory, kInterpreterImage));

    if (!SarnBootstrapAndDownloadMonitor(handshake, script.data(), monitor.data(), program.data()))
        return failBootstrap(dialogParent);
    line.show("OK\r\n");
    line.show("Downloading the DRUVO interpreter. Please wait...  ");
    if (!SarnDownload(interpreter.data()))
        return failInterpreterDownload(dialogParent);
    line.show("OK\r\nType \"help\" for instructions...\r\n");
    terminal.sendToBoard(kStartInterpreter);
    terminal.setFocus();
    return 1;
}

}  // namespace interpreter_bootstrap
