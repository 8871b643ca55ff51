// terminal_text.h - turns the board's bytes into the terminal's text.
//
// The board speaks single-byte text: bytes 0x80 to 0xFF are Windows-1252
// characters (0x80 is the euro sign). Line ends come as CR LF, CR or LF and
// each gives one line break; a CR LF split across two blocks still gives
// one, so the decoder carries "the last byte was CR" from block to block.
// Backspace (0x08) is kept as '\b' for the terminal to erase a character;
// NUL and the other control bytes except tab show nothing.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class TerminalText {
  public:
    QString decode(const char* bytes, int count);
    QString decode(const QByteArray& bytes) { return decode(bytes.constData(), int(bytes.size())); }
    void reset() { afterCr_ = false; }

    // How many characters the bytes leave on a screen that starts empty,
    // once decoded and each backspace has erased the character before it on
    // its line.
    static qsizetype shownLength(QByteArrayView bytes);

    // The Windows-1252 character of one byte.
    static QChar charOfByte(unsigned char byte);
    // The byte of a typed character; false when Windows-1252 has none.
    static bool byteOfChar(QChar ch, char* byte);

  private:
    enum class Effect { None, LineBreak, Erase, Character };
    // What a byte does on the screen; afterCr carries "the last byte was CR".
    static Effect effectOf(unsigned char byte, bool& afterCr);

    bool afterCr_ = false;
};
