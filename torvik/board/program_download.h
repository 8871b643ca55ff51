// program_download.h - sends a BASIC program to the board as if typed.
//
// Only numbered lines go out (blanks before the number are skipped), one
// character at a time with the char delay, each line closed by CR. The
// board must echo the line's LF within 1000 ms; then the line delay passes
// and, when configured, the board's prompt '>' is awaited. Lines without a
// number send only their CR. The three settings are read at every start.
//
// Pacing: every pause is measured from the moment the previous byte went
// out (or the acknowledgement came), and ends on a deadline rather than
// after a plain sleep, so pauses are never shorter than configured and do
// not add up the sleep's overshoot.
//
// Acknowledgements: while the download runs the terminal does not read the
// line itself; the download's waits take every byte, so no echoed LF can be
// taken away by the terminal's display. The waits hand each byte they
// consume back for display: the echo of the line as the board sent it, the
// board's answers before its prompt; the LF and the prompt themselves are
// written by the download as "\r\n" and "> ".
//
// The terminal's screen is refreshed right after an acknowledgement, inside
// the line delay, so repainting does not lengthen the pauses or the waits.
//
// Escape in the terminal stops the download after the current character
// or wait; the connection stays open.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class CTtyEdit;
class QWidget;

struct DownloadPacing {
    int charDelayMs = 1;
    int lineDelayMs = 10;
    bool waitForPrompt = true;

    // The three values of the settings store, each with its default.
    static DownloadPacing fromStore();
};

class ProgramDownload {
  public:
    // (line being sent, lines in the file), 1-based; (0, 0) when done.
    using Progress = std::function<void(int line, int lineCount)>;

    static constexpr int kAckTimeoutMs = 1000;
    static constexpr int kPromptTimeoutMs = 1000;

    ProgramDownload(CTtyEdit& terminal, QWidget* dialogParent);

    void setProgress(Progress progress) { progress_ = std::move(progress); }

    // Asks for a file when path is empty. 1 when the whole file went out,
    // 0 when cancelled, stopped or failed.
    int run(const QString& path);
    // The file run() opened and sent (in part or whole); empty before.
    QString path() const { return path_; }

    // Sends the program text with the given pacing; the part of run() after
    // the file is read. 1 when everything went out.
    int send(const QByteArray& program, const DownloadPacing& pacing);

    // The number of line ends in a program plus an unterminated last line.
    static int countLines(const QByteArray& program);

  private:
    class Session;
    QString askForFile();
    int reportOpenFailure(const QString& path);
    bool askToContinue();
    void sendCharacter(Session& session, char c, const DownloadPacing& pacing);
    bool endLine(Session& session, const DownloadPacing& pacing);

    CTtyEdit& terminal_;
    QWidget* dialogParent_;
    Progress progress_;
    QString path_;
};
