// ansi_text.cpp - conversions between the editor's bytes and Qt strings.
#include "ansi_text.h"

#include "ansi_chars.h"

#include <QFontMetrics>

QString AnsiToQString(const std::string& bytes) {
    // Each byte becomes exactly one QChar, so the string is sized once and filled in place.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (char byte : bytes)
        *out++ = QChar(ansi::ToUnicode(byte));
    return text;
}

std::string QStringToAnsi(const QString& text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) {
        if (ch.isNull())
            continue;  // the text of a line never holds NUL
        // Starts as '?', which the header gives as the byte for characters Windows-1252 cannot
        // hold.
        char byte = '?';
        ansi::FromUnicode(ch.unicode(), &byte);
        bytes += byte;
    }
    return bytes;
}

QChar AnsiDisplayChar(const QFontMetrics& metrics, char byte) {
    const QChar ch(ansi::ToUnicode(byte));
    // Control characters and characters the font lacks show as U+FFFD when the font has it, else
    // as '?'.
    if (ch.category() != QChar::Other_Control && metrics.inFont(ch))
        return ch;
    return metrics.inFont(QChar(0xFFFD)) ? QChar(0xFFFD) : QChar('?');
}
