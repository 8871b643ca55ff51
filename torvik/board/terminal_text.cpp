// terminal_text.cpp - decoding the board's single-byte text for display.
#include "terminal_text.h"

#include "ansi_chars.h"

namespace {

bool isShownControl(unsigned char byte) {
    return byte == '\t' || byte == '\b';
}

}  // namespace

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
        const bool lineFeedAfterCr = byte == '\n' && afterCr_;
        afterCr_ = byte == '\r';
        if (byte == '\r' || byte == '\n') {
            if (!lineFeedAfterCr)
                *out++ = QChar('\n');
        } else if (byte >= 0x20 || isShownControl(byte)) {
            *out++ = charOfByte(byte);
        }
    }
    text.truncate(out - text.constData());
    return text;
}
