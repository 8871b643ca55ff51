// ansi_text.h - the editor's single-byte text (Windows-1252) to and from
// Qt strings, for the clipboard and drag and drop, and the character a
// byte shows as on the screen and on paper.
#pragma once

#include <QChar>
#include <QString>
#include <string>

class QFontMetrics;

QString AnsiToQString(const std::string& bytes);
// Characters Windows-1252 has no byte for become '?'; NUL is left out.
std::string QStringToAnsi(const QString& text);
// What a byte shows as in a font: its Windows-1252 character, or a
// stand-in of one cell for control bytes and characters the font lacks.
QChar AnsiDisplayChar(const QFontMetrics& metrics, char byte);
