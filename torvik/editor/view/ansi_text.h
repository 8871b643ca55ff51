// ansi_text.h - the editor's single-byte text (Windows-1252) to and from
// Qt strings, for the clipboard and drag and drop.
#pragma once

#include <QString>
#include <string>

QString AnsiToQString(const std::string& bytes);
// Characters Windows-1252 has no byte for become '?'; NUL is left out.
std::string QStringToAnsi(const QString& text);
