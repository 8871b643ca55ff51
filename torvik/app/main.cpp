// main.cpp - the torvik program: starts the application object and runs
// the event loop.
#include "torvik_app.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torvik"));
    QApplication::setOrganizationName(QStringLiteral("MAROVEX"));
    QApplication::setApplicationVersion(QStringLiteral("1.20"));
    QApplication::setQuitOnLastWindowClosed(false);  // the main frame's close ends the program
    CTorvikApp torvik;
    if (!torvik.initInstance(QApplication::arguments()))
        return torvik.exitCode();
    return QApplication::exec();
}
