// terminal_log.cpp - buffering, marking and time-stamping the session log.
#include "terminal_log.h"

#include <QDateTime>

namespace {

// A sent byte as it stands in a marked run: printable ASCII as itself,
// backslash and ']' escaped, control bytes spelled out. Bytes from 0x80 on
// are Windows-1252 characters and stay as they are, as received ones do.
void appendEscaped(QByteArray& out, char byte) {
    const auto value = static_cast<unsigned char>(byte);
    switch (byte) {
        case '\\':
        case ']':
            out += '\\';
            out += byte;
            return;
        case '\r':
            out += "\\r";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    if (value < 0x20 || value == 0x7F) {
        out += "\\x";
        out += QByteArray::number(value, 16).rightJustified(2, '0').toUpper();
        return;
    }
    out += byte;
}

}  // namespace

TerminalLog::TerminalLog(QObject* parent) : QObject(parent) {
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(kFlushMs);
    connect(&flushTimer_, &QTimer::timeout, this, [this] { flush(); });
}

TerminalLog::~TerminalLog() {
    stop();
}

bool TerminalLog::start(const QString& path, Options options) {
    stop();
    file_.setFileName(path);
    // Unbuffered: the log's own buffer decides when bytes go to the file.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    options_ = options;
    line_ = Line::Start;
    inSentRun_ = false;
    return true;
}

void TerminalLog::stop() {
    if (!isOpen())
        return;
    closeSentRun();
    if (flush())
        file_.close();
}

void TerminalLog::received(QByteArrayView bytes) {
    if (!isOpen() || bytes.isEmpty())
        return;
    closeSentRun();
    appendReceived(bytes);
    bufferChanged();
}

void TerminalLog::appendReceived(QByteArrayView bytes) {
    if (!options_.timestamps) {
        buffer_.append(bytes);
        return;
    }
    for (const char byte : bytes) {
        beginLineIfDue(byte);
        buffer_ += byte;
        noteWritten(byte);
    }
}

void TerminalLog::sent(QByteArrayView bytes) {
    if (!isOpen() || !options_.logSent || bytes.isEmpty())
        return;
    if (!inSentRun_) {
        beginLineIfDue('[');
        buffer_ += "[TX:";
        line_ = Line::Inside;
        inSentRun_ = true;
    }
    for (const char byte : bytes)
        appendEscaped(buffer_, byte);
    bufferChanged();
}

void TerminalLog::closeSentRun() {
    if (!inSentRun_)
        return;
    buffer_ += ']';
    inSentRun_ = false;
}

// The time stamp goes in when the line's first byte is there, so it tells
// when the line began rather than when the previous one ended.
void TerminalLog::beginLineIfDue(char next) {
    if (!options_.timestamps)
        return;
    if (line_ == Line::Start || (line_ == Line::AfterCr && next != '\n')) {
        buffer_ += QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toLatin1();
        buffer_ += ' ';
    }
}

void TerminalLog::noteWritten(char byte) {
    line_ = byte == '\n' ? Line::Start : byte == '\r' ? Line::AfterCr : Line::Inside;
}

void TerminalLog::bufferChanged() {
    if (buffer_.size() >= kBufferLimit)
        flush();
    else if (!flushTimer_.isActive())
        flushTimer_.start();
}

bool TerminalLog::flush() {
    flushTimer_.stop();
    if (buffer_.isEmpty() || !isOpen())
        return true;
    const bool written = file_.write(buffer_) == buffer_.size();
    buffer_.clear();
    if (written)
        return true;
    const QString name = file_.fileName();
    const QString reason = file_.errorString();
    file_.close();
    emit failed(name, reason);
    return false;
}
