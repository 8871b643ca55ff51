// ansi_text.cpp - conversions between the editor's bytes and Qt strings.
#include "ansi_text.h"

#include "ansi_chars.h"

QString AnsiToQString(const std::string& bytes) {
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
        char byte = '?';
        ansi::FromUnicode(ch.unicode(), &byte);
        bytes += byte;
    }
    return bytes;
}
