// torvik_app.h - CTorvikApp, the application object: the start-up
// sequence, the settings written at every start, the document manager, the
// commands that belong to the whole program (About, help, New, Open, New
// Window, Print Setup, recent files) and the splash's first look at every
// input event.
#pragma once

#include "command_line_print.h"
#include "command_target.h"

#include <QObject>
#include <QString>
#include <memory>

class CMainFrame;
class DocumentManager;
class EditProfileStore;
class QPrinter;
class QtMessageBackend;
class RecentFileList;

class CTorvikApp : public QObject, public CommandTarget {
    Q_OBJECT
  public:
    struct CommandLine {
        bool showSplash = true;
        QString file;            // empty: start without a document
        CommandLinePrint print;  // print the file and end instead of starting
        // --help or --version: the text to print instead of starting.
        QString answer;
    };

    // Reads the program's arguments: an optional file, "--no-splash",
    // "--help", "--version", and "--print", "--print-to PRINTER" or
    // "--print-to-pdf OUT.pdf".
    static CommandLine parseCommandLine(const QStringList& arguments);

    // The folder a first start records as program directory: the working
    // folder when it holds the keyword file, else the installed data folder
    // when that does, else the working folder all the same.
    static QString firstProgramDirectory(const QString& working, const QString& installed);

    CTorvikApp();
    ~CTorvikApp() override;

    // Runs the start-up; false when the program is to end at once, with
    // exitCode() (a file printed from the command line ends it with 0).
    bool initInstance(const QStringList& arguments);
    int exitCode() const { return exitCode_; }

    CMainFrame* mainFrame() const { return frame_.get(); }
    RecentFileList& recentFiles() { return *recentFiles_; }
    DocumentManager& documents() { return *documents_; }

    // Opens a file as a document (command line, dropped files, recent
    // files). A file that cannot be opened or read gets a message, leaves
    // the recent-file list and fails.
    bool openDocumentFile(const QString& path);

    bool executeCommand(int id) override;
    bool updateCommand(CmdUI& ui) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static const CommandMap<CTorvikApp>& commandMap();
    void writeEditorDefaults();
    void recordProgramDirectory();
    bool createMainFrame();
    void attachRecentFiles();
    void frameClosed(bool keepSettings);

    void onFileNew();
    void onFileOpen();
    void onWindowNew();
    void onUpdateWindowNew(CmdUI& ui);
    void onAppAbout();
    void onHelpContents();
    void onFilePrintSetup();
    void onUpdateRecentFile(CmdUI& ui);

    std::unique_ptr<QtMessageBackend> messageBackend_;
    std::unique_ptr<EditProfileStore> editProfile_;
    std::unique_ptr<RecentFileList> recentFiles_;
    std::unique_ptr<QPrinter> printer_;  // the Print Setup choice, shared with the views
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<DocumentManager> documents_;  // after frame_: its windows are the frame's
    int exitCode_ = 1;
};
