// command_line_print.h - printing a file named on the command line without
// starting the program's windows: "--print FILE" (default printer),
// "--print-to PRINTER FILE" and "--print-to-pdf OUT.pdf FILE". The file is
// opened as a BASIC document with the program's editor settings, printed
// whole with the stored page setup, and the program ends. No main window,
// no splash and no serial connection; messages go to the standard error.
#pragma once

#include <QString>

class QPrinter;

struct CommandLinePrint {
    enum class Target { None, DefaultPrinter, NamedPrinter, PdfFile };
    Target target = Target::None;
    QString destination;  // printer name or PDF file
};

// Prints file as asked; the process's exit code: 0 printed, 1 not.
int printFromCommandLine(const CommandLinePrint& request, const QString& file);
