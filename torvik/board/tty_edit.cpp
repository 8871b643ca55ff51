// tty_edit.cpp - the terminal control: keys to the board, the board's bytes
// onto the screen.
#include "tty_edit.h"

#include "terminal_log.h"

#include <sarn.h>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace {

// The ESC byte, sent for the Escape key when no one is connected to escapePressed.
constexpr char kEscapeByte = 0x1B;

bool isCtrlOnly(const QKeyEvent* event) {
    // The keypad flag is masked out, so Ctrl on a keypad key still counts as Ctrl alone. Any
    // Shift, Alt or Meta makes the result false.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::ControlModifier;
}

bool isCancelKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_X && isCtrlOnly(event);
}

// The byte of a key whose character Qt may not report (Return, Backspace,
// Tab, Escape, Ctrl+letter); 0 when the key has no such byte.
char controlByteOfKey(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return '\r';
        case Qt::Key_Backspace:
            return '\b';
        case Qt::Key_Tab:
            return '\t';
        case Qt::Key_Escape:
            return kEscapeByte;
        default:
            break;
    }
    // Maps Ctrl+A..Ctrl+Z to bytes 1..26. For example, Ctrl+C gives Key_C - Key_A + 1 = 3.
    if (isCtrlOnly(event) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return static_cast<char>(event->key() - Qt::Key_A + 1);
    return 0;
}

}  // namespace

// The control is read-only but its text stays selectable, so typed keys never insert text locally.
// The single-shot timer is started by appendBytes and batches screen updates.
CTtyEdit::CTtyEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("ttyEdit"));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(kRefreshMs);
    connect(refreshTimer_, &QTimer::timeout, this, &CTtyEdit::refreshDisplay);
    // The serial library notifies this handle. It passes `this` back to handleMessage as the
    // context pointer, and the destructor unregisters the handle.
    window_ = tvk::registerWindow(&CTtyEdit::handleMessage, this);
}

CTtyEdit::~CTtyEdit() {
    tvk::unregisterWindow(window_);
}

std::intptr_t CTtyEdit::handleMessage(void* context, tvk::WindowHandle, unsigned int message,
                                      std::uintptr_t, std::intptr_t) {
    auto* self = static_cast<CTtyEdit*>(context);
    // A notification that arrives while paused is dropped, not queued. setReaderPaused(false)
    // reads those bytes later.
    if (message == kRawCharMessage && !self->readerPaused_)
        self->readReceivedBlock();
    return 0;
}

int CTtyEdit::readReceivedBlock() {
    unsigned char buffer[kBytesPerNotification];
    // Takes at most one notification's worth. A result of 0 or less returns 0, which ends the
    // drain loop in setReaderPaused.
    const int count = SarnGetRawCharBlock(buffer, kBytesPerNotification);
    if (count <= 0)
        return 0;
    receivedBytes_ += quint64(count);
    logReceived(QByteArrayView(buffer, count));
    appendBytes(QByteArray(reinterpret_cast<const char*>(buffer), count));
    return count;
}

void CTtyEdit::sendToBoard(char byte) {
    SarnSendChar(byte);
    if (log_)
        log_->sent(QByteArrayView(&byte, 1));
}

void CTtyEdit::logReceived(QByteArrayView bytes) {
    if (log_)
        log_->received(bytes);
}

void CTtyEdit::setReaderPaused(bool paused) {
    readerPaused_ = paused;
    if (paused) {
        refreshTimer_->stop();
        return;
    }
    // Notifications that came while paused were dropped: take what they
    // announced now, at most one receive ring's worth.
    constexpr int kRingBlocks = 16384 / kBytesPerNotification + 1;
    // kRingBlocks is 16384 / 255 + 1 = 65 blocks, up to 16575 bytes. The loop stops at the first
    // empty read, or as soon as the reader is paused again.
    for (int block = 0; !readerPaused_ && block < kRingBlocks; ++block) {
        if (readReceivedBlock() == 0)
            break;
    }
    // The drained bytes appear now, without waiting for the timer.
    refreshDisplay();
}

void CTtyEdit::appendBytes(const char* text) {
    appendBytes(QByteArray(text));
}

void CTtyEdit::appendBytes(const QByteArray& bytes) {
    // The size is checked before the new bytes join, so held_ can exceed 16384 by up to one
    // append. For example, with 16385 held, 4095 go, leaving 12290, and then the bytes are added.
    if (characterCount() > kTrimThreshold)
        dropOldest(kTrimCount);
    const qsizetype start = held_.size();
    held_ += bytes;
    // NULs are removed only from the newly added part, which begins at start. Appending "a\0b"
    // adds "ab".
    held_.truncate(std::remove(held_.begin() + start, held_.end(), '\0') - held_.begin());
    // A running timer is not restarted, so a flood within one interval still gives a single
    // refresh. While paused no timer runs, and the line's owner refreshes instead.
    if (!readerPaused_ && !refreshTimer_->isActive())
        refreshTimer_->start();
}

int CTtyEdit::shownCount() const {
    // The document count includes its final paragraph separator, hence the -1. An empty document
    // gives 0.
    return document()->characterCount() - 1;  // without the closing separator
}

// Drops the oldest bytes held. Those on the screen take their characters
// with them at the next refresh: the screen then shows what the bytes left
// on it would show alone.
void CTtyEdit::dropOldest(int count) {
    // Only the first shownBytes_ bytes are on screen. With count 4095 and shownBytes_ 3000, the
    // 1095 queued bytes after them are dropped without ever being shown.
    const qsizetype fromScreen = std::min<qsizetype>(count, shownBytes_);
    const QByteArrayView shown(held_.constData(), shownBytes_);
    // The on-screen characters those bytes produced are measured as a difference of shownLength
    // values, because decoded bytes need not map one to one onto characters.
    const qsizetype gone =
        TerminalText::shownLength(shown) - TerminalText::shownLength(shown.sliced(fromScreen));
    // Drops add up over several trims before a refresh. They are capped at the characters on
    // screen to keep the invariant.
    screenCharsToDrop_ = std::min(screenCharsToDrop_ + int(gone), shownCount());
    held_.remove(0, count);
    shownBytes_ -= fromScreen;
}

void CTtyEdit::refreshDisplay() {
    // Stopping the timer lets a direct call replace the pending timed refresh.
    refreshTimer_->stop();
    // Trimming the front comes first, because screenCharsToDrop_ counts from the document start.
    if (screenCharsToDrop_ > 0) {
        QTextCursor cursor(document());
        cursor.setPosition(0);
        cursor.setPosition(screenCharsToDrop_, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        screenCharsToDrop_ = 0;
    }
    if (shownBytes_ < held_.size()) {
        // Only the queued tail held_[shownBytes_..] is decoded and inserted. Afterwards every held
        // byte counts as shown.
        insertAtEnd(decoder_.decode(held_.sliced(shownBytes_)));
        shownBytes_ = held_.size();
    }
}

QString CTtyEdit::contents() {
    // Refreshing first includes the queued text in the result.
    refreshDisplay();
    return toPlainText();
}

void CTtyEdit::insertAtEnd(const QString& text) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    qsizetype start = 0;
    // The text is inserted in runs split at each backspace. For example, "ab\bc" inserts "ab",
    // deletes "b", then inserts "c", giving "ac". A backspace at the start of a line deletes
    // nothing.
    while (start < text.size()) {
        const qsizetype backspace = text.indexOf(QChar('\b'), start);
        const qsizetype end = backspace < 0 ? text.size() : backspace;
        cursor.insertText(text.mid(start, end - start));
        if (backspace < 0)
            break;
        // A backspace erases the last character of the current line.
        if (cursor.positionInBlock() > 0)
            cursor.deletePreviousChar();
        start = backspace + 1;
    }
    // The visible cursor moves to the end, and the view scrolls to it.
    setTextCursor(cursor);
    ensureCursorVisible();
}

// Every counter returns to zero with held_ empty, so the invariants hold again. receivedBytes_ is
// kept.
void CTtyEdit::clearTerminal() {
    decoder_.reset();
    held_.clear();
    shownBytes_ = 0;
    screenCharsToDrop_ = 0;
    refreshTimer_->stop();
    document()->clear();
}

void CTtyEdit::cut() {
    copy();
}

bool CTtyEdit::event(QEvent* event) {
    // Ctrl+X belongs to the board while the terminal has the focus, not to
    // the frame's Cut shortcut.
    if (event->type() == QEvent::ShortcutOverride && isCancelKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void CTtyEdit::keyPressEvent(QKeyEvent* event) {
    // Cancel is checked first, so Ctrl+X always sends kCancelByte.
    if (isCancelKey(event)) {
        sendToBoard(kCancelByte);
        return;
    }
    if (event->key() == Qt::Key_Escape &&
        isSignalConnected(QMetaMethod::fromSignal(&CTtyEdit::escapePressed))) {
        emit escapePressed();
        return;
    }
    if (sendKeyToBoard(event))
        return;
    // Keys the board does not take, such as arrows and Page Up, move or select. The read-only text
    // cannot be edited this way.
    QPlainTextEdit::keyPressEvent(event);  // moving and selecting
}

void CTtyEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    // The base handler runs first so the word selection happens. Then the text of the line under
    // the click is emitted.
    emit lineDoubleClicked(cursorForPosition(event->position().toPoint()).block().text());
}

bool CTtyEdit::sendKeyToBoard(const QKeyEvent* event) {
    // Control keys are handled before event->text(), since Qt may report no text for them.
    if (const char byte = controlByteOfKey(event)) {
        sendToBoard(byte);
        return true;
    }
    const QString text = event->text();
    // Ctrl or Alt chords not matched above are not sent, and the base class gets them.
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    bool sent = false;
    for (const QChar ch : text) {
        char byte = 0;
        // Characters below 0x20 and characters byteOfChar cannot map are skipped. The result is
        // true if at least one byte was sent.
        if (ch.unicode() >= 0x20 && TerminalText::byteOfChar(ch, &byte)) {
            sendToBoard(byte);
            sent = true;
        }
    }
    return sent;
}
