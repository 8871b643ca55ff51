// icon_export.cpp - a build tool: writes the program icon, drawn by the
// program's own code, as PNG files of an icon theme folder:
//   icon_export <folder> <size>...  ->  <folder>/<size>x<size>/apps/torvik.png
#include "pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 3) {
        std::fputs("usage: icon_export <folder> <size>...\n", stderr);
        return 2;
    }
    for (const QString& text : arguments.mid(2)) {
        const int size = text.toInt();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(arguments.at(1)).arg(size);
        if (size <= 0 || !QDir().mkpath(folder) ||
            !res::programIconPixmap(size).save(folder + QStringLiteral("/torvik.png"))) {
            std::fprintf(stderr, "icon_export: cannot write the %s pixel icon\n", qPrintable(text));
            return 1;
        }
    }
    return 0;
}
