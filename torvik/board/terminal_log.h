// terminal_log.h - TerminalLog, the TTY window's session log: every byte the
// board sends, appended to a file as it arrives.
//
// Options: the bytes sent to the board too, each run of them written as
// "[TX:...]" with its control bytes and the two marker characters spelled
// out ("\r", "\x1B", "\]"), so a marked run never holds a raw line end; and
// an ISO 8601 time stamp with milliseconds ("2024-05-01T14:03:07.215 ") at
// the start of every line of the file. A line starts after LF, and after a
// CR that no LF follows (the board's CR LF is one line end).
//
// Speed: bytes are copied into a memory buffer and written to the file in
// one call when the buffer is large or a timer comes due, so the terminal
// pays a copy per block, not a system call. The timer holds unwritten bytes
// at most kFlushMs; stopping (or destroying the log) writes the rest.
//
// A failed write (disk full, a file on a vanished device) closes the log
// and reports it with failed(); the terminal keeps running without it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QObject>
#include <QTimer>

class TerminalLog : public QObject {
    Q_OBJECT
  public:
    struct Options {
        bool logSent = false;
        bool timestamps = false;
    };

    static constexpr int kFlushMs = 500;
    static constexpr qsizetype kBufferLimit = 64 * 1024;

    explicit TerminalLog(QObject* parent = nullptr);
    ~TerminalLog() override;

    // Opens the file for appending. False when it cannot be opened
    // (errorString() says why); a log already open is stopped first.
    bool start(const QString& path, Options options);
    // Writes what is buffered and closes the file.
    void stop();
    bool isOpen() const { return file_.isOpen(); }
    QString fileName() const { return file_.fileName(); }
    QString errorString() const { return file_.errorString(); }

    void received(QByteArrayView bytes);
    void sent(QByteArrayView bytes);

  signals:
    // A write failed and the log is closed: the file's name and the reason.
    void failed(const QString& fileName, const QString& reason);

  private:
    enum class Line { Start, Inside, AfterCr };

    void appendReceived(QByteArrayView bytes);
    void beginLineIfDue(char next);
    void noteWritten(char byte);
    void closeSentRun();
    void bufferChanged();
    bool flush();

    QFile file_;
    Options options_;
    QByteArray buffer_;
    QTimer flushTimer_;
    Line line_ = Line::Start;
    bool inSentRun_ = false;
};
