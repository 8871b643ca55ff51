// interpreter_bootstrap.h - loads the DRUVO interpreter into a freshly reset
// board: the library's monitor bootstrap with the board model's images, then
// the interpreter's hex records, then 'g' to start it. Progress goes to the
// terminal; failures to a message box asking for a board reset.
#pragma once

#include <QString>

class CTtyEdit;
class QWidget;

namespace interpreter_bootstrap {

inline constexpr const char* kInterpreterImage = "kboot.hex";

// The file's path in the program directory ("Settings"/"directory"); a bare
// name when no directory is stored.
QString imagePath(const QString& directory, const QString& fileName);

// 1 when the interpreter runs, 0 otherwise.
int run(CTtyEdit& terminal, QWidget* dialogParent, char handshake, const QString& scriptName,
        const QString& monitorName, const QString& programName);

}  // namespace interpreter_bootstrap
