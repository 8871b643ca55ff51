// tty_edit.h - CTtyEdit, the terminal control inside the TTY window.
//
// Keys that produce a character go to the board (nothing is inserted
// locally; the board's echo shows the text). Keys without a character move
// through and select the text. Ctrl+X sends the cancel byte 0x18, also
// while the frame's Cut shortcut exists. Cut copies.
//
// Received bytes arrive as the raw-character notification of the serial
// library: the terminal takes up to 255 bytes per notification and appends
// them, decoded as Windows-1252 text. While a program download runs the
// terminal stops reading (the download's waits consume the line, see
// ProgramDownload) and reads what is left when it resumes.
#pragma once

#include "terminal_text.h"

#include <platform/winmsg.h>
#include <QPlainTextEdit>

class CTtyEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    static constexpr int kControlId = 4000;
    static constexpr unsigned int kRawCharMessage = 0x501;
    static constexpr int kBytesPerNotification = 255;
    static constexpr int kTrimThreshold = 16384;
    static constexpr int kTrimCount = 4095;
    static constexpr char kCancelByte = 0x18;

    explicit CTtyEdit(QWidget* parent = nullptr);
    ~CTtyEdit() override;

    // The window the serial library notifies.
    tvk::WindowHandle windowHandle() const { return window_; }

    // Appends bytes sent by the board (or written by the host), trimming the
    // oldest 4095 characters first once more than 16384 are held.
    void appendBytes(const QByteArray& bytes);
    void appendBytes(const char* text);
    void clearTerminal();
    // Characters held (a line break counts as one).
    int characterCount() const;

    // Stops (true) or resumes (false) reading received bytes; resuming reads
    // what arrived meanwhile.
    void setReaderPaused(bool paused);
    bool readerPaused() const { return readerPaused_; }

  signals:
    // Escape while something listens for it (a running download); otherwise
    // Escape goes to the board like any character.
    void escapePressed();

  public slots:
    // Cut is turned into Copy: the selection stays in the terminal.
    void cut();

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    static std::intptr_t handleMessage(void* context, tvk::WindowHandle window,
                                       unsigned int message, std::uintptr_t wparam,
                                       std::intptr_t lparam);
    int readReceivedBlock();
    bool sendKeyToBoard(const QKeyEvent* event);
    void insertAtEnd(const QString& text);
    void trimIfFull();

    tvk::WindowHandle window_ = 0;
    TerminalText decoder_;
    bool readerPaused_ = false;
};
