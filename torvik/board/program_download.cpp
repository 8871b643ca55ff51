// program_download.cpp - the numbered-line download, paced by delays, the
// board's echo and its prompt.
#include "program_download.h"

#include "board_program.h"
#include "line_hold.h"
#include "precise_pause.h"
#include "program_settings.h"
#include "tty_edit.h"
#include "user_prompts.h"

#include <platform/winmsg.h>
#include <sarn.h>
#include <QFile>
#include <QFileInfo>

namespace {

// How often a running download repaints the terminal: often enough to follow
// the lines going out, rarely enough that repainting costs a fast download
// only a few percent. A refresh and the repaint after it take about 3 to 5
// ms; every 40 ms that was about a tenth of an unpaced download's time.
constexpr auto kScreenRefreshPeriod = std::chrono::milliseconds(100);

}  // namespace

DownloadPacing DownloadPacing::fromStore() {
    DownloadPacing pacing;
    pacing.charDelayMs = settings::kCharDelay.read();
    pacing.lineDelayMs = settings::kLineDelay.read();
    pacing.waitForPrompt = settings::kWaitForPrompt.read() != 0;
    return pacing;
}

// One running download: holds the line away from the terminal and listens
// for Escape.
class ProgramDownload::Session {
  public:
    enum class Awaiting { LineFeed, Prompt };

    explicit Session(CTtyEdit& terminal) : terminal_(terminal), hold_(terminal) {
        escape_ =
            QObject::connect(&terminal_, &CTtyEdit::escapePressed, [this] { stopped_ = true; });
    }

    ~Session() { QObject::disconnect(escape_); }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool stopped() const { return stopped_; }

    // Waits for a byte; the bytes taken on the way are shown in the
    // terminal, except the awaited one. True when it came.
    bool waitFor(Awaiting what, int timeoutMs) {
        const bool seen = hold_.waitFor(what == Awaiting::LineFeed ? '\n' : '>', timeoutMs);
        showWaitedBytes(what, hold_.takeBytes());
        return seen;
    }

    void handleOneMessage() { tvk::pumpOne(); }

    // Shows what the terminal queued, at most once per refresh period.
    void refreshScreenIfDue() {
        const auto now = precise_pause::Clock::now();
        if (now - lastRefresh_ < kScreenRefreshPeriod)
            return;
        lastRefresh_ = now;
        terminal_.refreshDisplay();
    }

  private:
    // The line's own CR LF is written as "\r\n" once acknowledged; the
    // prompt as "> ". Everything else the board sent is shown as is.
    void showWaitedBytes(Awaiting what, QByteArray bytes) {
        if (what == Awaiting::LineFeed)
            bytes.removeIf([](char byte) { return byte == '\r' || byte == '\n'; });
        else
            bytes.removeIf([](char byte) { return byte == '>'; });
        if (!bytes.isEmpty())
            terminal_.appendBytes(bytes);
    }

    CTtyEdit& terminal_;
    LineHold hold_;
    QMetaObject::Connection escape_;
    bool stopped_ = false;
    precise_pause::Clock::time_point lastRefresh_;
};

ProgramDownload::ProgramDownload(CTtyEdit& terminal, QWidget* dialogParent)
    : terminal_(terminal), dialogParent_(dialogParent) {}

QString ProgramDownload::askForFile() {
    return UserPrompts::current().openFileName(dialogParent_, UserPrompts::basicFiles());
}

int ProgramDownload::reportOpenFailure(const QString& path) {
    UserPrompts::current().ask(dialogParent_, {QStringLiteral("Cannot open \"%1\"").arg(path),
                                               QStringLiteral("Error - file open"), QMessageBox::Ok,
                                               QMessageBox::Critical});
    UserPrompts::current().beep(UserPrompts::Beep::Stop);
    terminal_.setFocus();
    return 0;
}

bool ProgramDownload::askToContinue() {
    UserPrompts::current().beep(UserPrompts::Beep::Exclamation);
    const auto answer = UserPrompts::current().ask(
        dialogParent_,
        {QStringLiteral("Cannot load file\nContinue?\n\n(Try increasing the delays)"),
         QStringLiteral("Error : communications"), QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Warning});
    return answer == QMessageBox::Yes;
}

int ProgramDownload::run(const QString& givenPath) {
    const QString path = givenPath.isEmpty() ? askForFile() : givenPath;
    if (path.isEmpty())
        return 0;
    // Only a regular file: opening a named pipe would wait for a writer.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return reportOpenFailure(path);
    const QByteArray program = file.readAll();
    file.close();
    path_ = path;
    return send(program, DownloadPacing::fromStore());
}

int ProgramDownload::countLines(const QByteArray& program) {
    const int lineFeeds = int(program.count('\n'));
    return lineFeeds + (!program.isEmpty() && !program.endsWith('\n') ? 1 : 0);
}

// Sends one character of a line and takes the char delay.
void ProgramDownload::sendCharacter(Session& session, char c, const DownloadPacing& pacing) {
    terminal_.sendToBoard(c);
    if (pacing.charDelayMs == 0)
        return;
    const auto sentAt = precise_pause::Clock::now();
    session.handleOneMessage();
    precise_pause::waitFrom(sentAt, pacing.charDelayMs);
}

// Closes a line with CR and waits for its acknowledgement, the line delay
// and the prompt. False when the download is to end (the user said No).
bool ProgramDownload::endLine(Session& session, const DownloadPacing& pacing) {
    terminal_.sendToBoard('\r');
    if (!session.waitFor(Session::Awaiting::LineFeed, kAckTimeoutMs))
        return !session.stopped() && askToContinue();
    const auto acknowledgedAt = precise_pause::Clock::now();
    terminal_.appendBytes("\r\n");
    // The screen is brought up to date and windows are served while the
    // board takes its line delay.
    session.refreshScreenIfDue();
    session.handleOneMessage();
    precise_pause::waitFrom(acknowledgedAt, pacing.lineDelayMs);
    if (pacing.waitForPrompt) {
        session.waitFor(Session::Awaiting::Prompt, kPromptTimeoutMs);
        terminal_.appendBytes("> ");
    }
    return true;
}

int ProgramDownload::send(const QByteArray& program, const DownloadPacing& pacing) {
    Session session(terminal_);
    const int lineCount = countLines(program);
    int line = 1;
    if (lineCount > 0 && progress_)
        progress_(line, lineCount);

    const std::string_view text(program.constData(), std::size_t(program.size()));
    bool lineStart = true;
    bool going = true;
    for (qsizetype at = 0; going && at < program.size();) {
        if (lineStart) {
            at = qsizetype(board_program::sendStart(text, std::size_t(at)));
            lineStart = false;
            continue;
        }
        const char c = program[at++];
        if (c == '\n') {
            lineStart = true;
            going = endLine(session, pacing);
            if (++line <= lineCount && progress_)
                progress_(line, lineCount);
        } else if (c != '\r') {
            sendCharacter(session, c, pacing);
        }
        going = going && !session.stopped();
    }
    if (progress_)
        progress_(0, 0);
    terminal_.setFocus();
    return going ? 1 : 0;
}
