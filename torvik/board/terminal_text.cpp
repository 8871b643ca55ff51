// terminal_text.cpp - decoding the board's single-byte text for display.
#include "terminal_text.h"

namespace {

// Windows-1252 characters of the bytes 0x80..0x9F. The five bytes it leaves
// undefined keep their C1 code points, as Windows maps them.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

TerminalText::Effect TerminalText::effectOf(unsigned char byte, bool& afterCr) {
    const bool lineFeedAfterCr = byte == '\n' && afterCr;
    afterCr = byte == '\r';
    if (byte == '\r' || byte == '\n')
        return lineFeedAfterCr ? Effect::None : Effect::LineBreak;
    if (byte == '\b')
        return Effect::Erase;
    return byte >= 0x20 || byte == '\t' ? Effect::Character : Effect::None;
}

QChar TerminalText::charOfByte(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(kHighControls[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

bool TerminalText::byteOfChar(QChar ch, char* byte) {
    const char16_t code = ch.unicode();
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        *byte = static_cast<char>(code);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == code) {
            *byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

QString TerminalText::decode(const char* bytes, int count) {
    QString text(count, Qt::Uninitialized);
    QChar* out = text.data();
    for (int i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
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
