// main.cpp - the torvik program: answers --help and --version, or starts
// the application object and runs the event loop.
#include "torvik_app.h"

#include <QApplication>
#include <cstdio>
#include <optional>

namespace {

// --help and --version are answered before the window system is reached, so
// they also work without a display.
std::optional<int> answerInformationRequest(int& argc, char* argv[]) {
    const QCoreApplication console(argc, argv);
    const QString answer = CTorvikApp::parseCommandLine(QCoreApplication::arguments()).answer;
    if (answer.isEmpty())
        return std::nullopt;
    std::fputs(answer.toLocal8Bit().constData(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication::setApplicationName(QStringLiteral("Torvik"));
    QApplication::setOrganizationName(QStringLiteral("MAROVEX"));
    QApplication::setApplicationVersion(QStringLiteral(TORVIK_VERSION));
    if (const std::optional<int> status = answerInformationRequest(argc, argv))
        return *status;
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);  // the main frame's close ends the program
    CTorvikApp torvik;
    if (!torvik.initInstance(QApplication::arguments()))
        return torvik.exitCode();
    return QApplication::exec();
}
