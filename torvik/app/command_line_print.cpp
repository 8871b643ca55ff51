// command_line_print.cpp - the document, its view and the printer of a
// print job asked for on the command line.
#include "command_line_print.h"

#include "torvik_doc.h"
#include "torvik_view.h"
#include "user_prompts.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdio>

namespace {

void complain(const QString& text) {
    std::fprintf(stderr, "torvik: %s\n", qPrintable(text));
}

// Without windows, what the program would show goes to the standard error
// and every question takes its first answer.
class ConsolePrompts final : public UserPrompts {
  public:
    QMessageBox::StandardButton ask(QWidget*, const Message& message) override {
        complain(QString(message.text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        for (int bit = 1; bit; bit <<= 1) {
            if (message.buttons & bit)
                return static_cast<QMessageBox::StandardButton>(bit);
        }
        return QMessageBox::Ok;
    }
    QString openFileName(QWidget*, const FileRequest&) override { return {}; }
    QString saveFileName(QWidget*, const FileRequest&) override { return {}; }
    void beep(Beep) override {}
};

// Points printer at the destination asked for; false (with a message) when
// there is no such printer.
bool choosePrinter(QPrinter& printer, const CommandLinePrint& request) {
    switch (request.target) {
        case CommandLinePrint::Target::PdfFile:
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(request.destination);
            return true;
        case CommandLinePrint::Target::NamedPrinter:
            if (QPrinterInfo::printerInfo(request.destination).isNull()) {
                complain(QStringLiteral("there is no printer named %1").arg(request.destination));
                return false;
            }
            printer.setPrinterName(request.destination);
            return true;
        default:
            if (QPrinterInfo::defaultPrinter().isNull()) {
                complain(QStringLiteral("there is no default printer"));
                return false;
            }
            printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
            return true;
    }
}

}  // namespace

int printFromCommandLine(const CommandLinePrint& request, const QString& file) {
    if (file.isEmpty()) {
        complain(QStringLiteral("name the file to print"));
        return 1;
    }
    ConsolePrompts console;
    UserPrompts* const previous = UserPrompts::install(&console);
    int code = 1;
    {
        QPrinter printer(QPrinter::HighResolution);
        CTorvikDoc document;
        if (choosePrinter(printer, request) && document.onOpenDocument(file)) {
            document.setPathName(QDir(file).absolutePath(), false);
            CTorvikView view(document);
            view.OnInitialUpdate();
            if (view.printing().PrintDirect(printer))
                code = 0;
            else
                complain(QStringLiteral("printing %1 failed").arg(file));
        }
    }
    UserPrompts::install(previous);
    return code;
}
