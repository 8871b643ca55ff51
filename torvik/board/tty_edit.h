// tty_edit.h - CTtyEdit, the terminal control inside the TTY window.
//
// Keys that produce a character go to the board (nothing is inserted
// locally; the board's echo shows the text). Keys without a character move
// through and select the text. Ctrl+X sends the cancel byte 0x18, also
// while the frame's Cut shortcut exists. Cut copies.
//
// Received bytes arrive as the raw-character notification of the serial
// library: the terminal takes up to 255 bytes per notification and appends
// them, decoded as Windows-1252 text.
//
// The terminal holds the bytes appended, as they came (NUL bytes aside), and
// counts its characters in them the way a classic edit control holding that
// text does: a CR LF pair is two characters, a control byte one. Once it
// holds more than 16384, the oldest 4095 go before the next append. The
// screen shows them decoded (terminal_text.h), so a trim removes from the
// screen the characters those bytes had put there.
//
// Display: appended bytes first join a queue and reach the screen at the
// next display refresh (every kRefreshMs), in one edit. The trimming rule is
// applied per append to the bytes held (screen plus queue), so the result is
// the same as appending block by block; a flood from the board then costs one
// edit and one repaint per refresh instead of one per block. While a program
// download runs the terminal stops reading (the download's waits consume the
// line, see ProgramDownload) and reads what is left when it resumes.
//
// A session log, when one is set, is told every byte the terminal takes
// from the line and every byte it sends; code that takes the line's bytes
// itself (a download's waits) hands them on with logReceived().
#pragma once

#include "terminal_text.h"

#include <platform/winmsg.h>
#include <QPlainTextEdit>
#include <QTimer>

class TerminalLog;

class CTtyEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    static constexpr unsigned int kRawCharMessage = 0x501;
    static constexpr int kBytesPerNotification = 255;
    static constexpr int kTrimThreshold = 16384;
    static constexpr int kTrimCount = 4095;
    static constexpr char kCancelByte = 0x18;
    static constexpr int kRefreshMs = 15;

    explicit CTtyEdit(QWidget* parent = nullptr);
    ~CTtyEdit() override;

    // The window the serial library notifies.
    tvk::WindowHandle windowHandle() const { return window_; }

    // Appends bytes sent by the board (or written by the host), trimming the
    // oldest 4095 characters first once more than 16384 are held.
    void appendBytes(const QByteArray& bytes);
    void appendBytes(const char* text);
    void clearTerminal();
    // Characters held, shown or queued: the bytes appended (CR LF counts two).
    int characterCount() const { return int(held_.size()); }
    // The text held, after showing what is queued.
    QString contents();
    // Shows the queued text now.
    void refreshDisplay();
    // Bytes taken from the line since creation.
    quint64 receivedByteCount() const { return receivedBytes_; }

    // Stops (true) or resumes (false) reading received bytes; resuming reads
    // what arrived meanwhile. While paused the owner of the line (a running
    // download) also decides when the screen is refreshed (refreshDisplay),
    // so that repainting happens in its pauses rather than in its waits.
    void setReaderPaused(bool paused);

    // The session log fed by the terminal; nullptr for none.
    void setLog(TerminalLog* log) { log_ = log; }
    // Sends a byte to the board as if typed.
    void sendToBoard(char byte);
    // Received bytes the terminal did not read itself, for the log.
    void logReceived(QByteArrayView bytes);

  signals:
    // Escape while something listens for it (a running download); otherwise
    // Escape goes to the board like any character.
    void escapePressed();
    // A double-click on a line of the terminal (the text of that line); the
    // word under the mouse is selected as usual.
    void lineDoubleClicked(const QString& line);

  public slots:
    // Cut is turned into Copy: the selection stays in the terminal.
    void cut();

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    static std::intptr_t handleMessage(void* context, tvk::WindowHandle window,
                                       unsigned int message, std::uintptr_t wparam,
                                       std::intptr_t lparam);
    int readReceivedBlock();
    bool sendKeyToBoard(const QKeyEvent* event);
    void dropOldest(int count);
    int shownCount() const;
    void insertAtEnd(const QString& text);

    tvk::WindowHandle window_ = 0;
    TerminalText decoder_;
    bool readerPaused_ = false;
    quint64 receivedBytes_ = 0;
    // The bytes held: held_[0, shownBytes_) is on the screen (less the
    // screenCharsToDrop_ characters at its start that the next refresh
    // removes), the rest waits for the next refresh.
    // invariant: 0 <= shownBytes_ <= held_.size()
    // invariant: 0 <= screenCharsToDrop_ <= shownCount()
    QByteArray held_;
    qsizetype shownBytes_ = 0;
    int screenCharsToDrop_ = 0;
    QTimer* refreshTimer_ = nullptr;
    TerminalLog* log_ = nullptr;
};
