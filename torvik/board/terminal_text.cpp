// terminal_text.cpp - decoding the board's single-byte text for display.
#include "terminal_text.h"

#include "ansi_chars.h"

// The flag is updated on every byte, so only the byte just before counts: "\r\n" gives LineBreak
// then None, while "\n\r" gives two breaks and "\r\r\n" gives two.
TerminalText::Effect TerminalText::effectOf(unsigned char byte, bool& afterCr) {
    const bool lineFeedAfterCr = byte == '\n' && afterCr;
    afterCr = byte == '\r';
    if (byte == '\r' || byte == '\n')
        return lineFeedAfterCr ? Effect::None : Effect::LineBreak;
    if (byte == '\b')
        return Effect::Erase;
    // Every byte from 0x20 up counts as a character, including 0x7F and the Windows-1252 range
    // 0x80 to 0xFF; below 0x20 only tab does.
    return byte >= 0x20 || byte == '\t' ? Effect::Character : Effect::None;
}

QChar TerminalText::charOfByte(unsigned char byte) {
    return QChar(ansi::ToUnicode(static_cast<char>(byte)));
}

bool TerminalText::byteOfChar(QChar ch, char* byte) {
    return ansi::FromUnicode(ch.unicode(), byte);
}

QString TerminalText::decode(const char* bytes, int count) {
    QString text(count, Qt::Uninitialized);
    QChar* out = text.data();
    for (int i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // The member flag keeps its value between calls, so a CR that ends one block and an LF
        // that starts the next give a single line break.
        switch (effectOf(byte, afterCr_)) {
            case Effect::LineBreak:
                *out++ = QChar('\n');
                break;
            case Effect::Erase:
                *out++ = QChar('\b');  // the screen erases
                break;
            case Effect::Character:
                *out++ = charOfByte(byte);
                break;
            case Effect::None:
                break;
        }
    }
    text.truncate(out - text.constData());
    return text;
}

// The function uses its own flag, starting false, so the decoder's state does not affect it. A
// line break counts as one character and resets the column, so a backspace never erases across it:
// "ab\b\r\nc" gives 1, then 2 after CR, 2 after LF, and 3.
qsizetype TerminalText::shownLength(QByteArrayView bytes) {
    qsizetype length = 0;
    qsizetype column = 0;
    bool afterCr = false;
    for (const char c : bytes) {
        switch (effectOf(static_cast<unsigned char>(c), afterCr)) {
            case Effect::LineBreak:
                ++length;
                column = 0;
                break;
            case Effect::Erase:
                if (column > 0) {
                    --length;
                    --column;
                }
                break;
            case Effect::Character:
                ++length;
                ++column;
                break;
            case Effect::None:
                break;
        }
    }
    return length;
}
