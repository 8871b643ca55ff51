// torvik_app.cpp - start-up and the application's commands.
#include "torvik_app.h"

#include "about_dlg.h"
#include "board_source_links.h"
#include "command_router.h"
#include "document_manager.h"
#include "edit_profile_store.h"
#include "help_window.h"
#include "main_frame.h"
#include "menu_bar.h"
#include "print_job.h"
#include "profile.h"
#include "program_settings.h"
#include "qt_message_backend.h"
#include "recent_file_list.h"
#include "resource_ids.h"
#include "splash_wnd.h"
#include "torvik_doc.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>

using namespace res::cmd;

namespace {

const QString kEditorSection = QStringLiteral("Editor\\Default Files");
// The presence of this file decides firstProgramDirectory's choice. writeEditorDefaults repeats
// the same name as a literal for "Keywords".
const QString kKeywordFile = QStringLiteral("bas.kwd");

}  // namespace

CTorvikApp::CommandLine CTorvikApp::parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption noSplash(QStringLiteral("no-splash"),
                                      QStringLiteral("Start without the splash picture."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show these options and end."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and end."));
    const QCommandLineOption print(
        QStringLiteral("print"), QStringLiteral("Print the file on the default printer and end."));
    const QCommandLineOption printTo(QStringLiteral("print-to"),
                                     QStringLiteral("Print the file on a printer and end."),
                                     QStringLiteral("printer"));
    const QCommandLineOption printToPdf(QStringLiteral("print-to-pdf"),
                                        QStringLiteral("Print the file into a PDF file and end."),
                                        QStringLiteral("out.pdf"));
    parser.setApplicationDescription(
        QStringLiteral("BASIC editor and terminal for control boards."));
    parser.addOptions({noSplash, help, version, print, printTo, printToPdf});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("BASIC file to open."),
                                 QStringLiteral("[file]"));
    // parse() neither prints nor exits, so --help and --version are left to the caller as text in
    // answer. Its failure result is not checked, so unknown options do not stop start-up.
    parser.parse(arguments);
    CommandLine line;
    // When both are given, --help wins over --version.
    if (parser.isSet(help))
        line.answer = parser.helpText();
    else if (parser.isSet(version))
        line.answer = QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                    QCoreApplication::applicationVersion());
    line.showSplash = !parser.isSet(noSplash);
    // Only one print request is kept, in the order --print-to-pdf, then --print-to, then --print.
    if (parser.isSet(printToPdf))
        line.print = {CommandLinePrint::Target::PdfFile, parser.value(printToPdf)};
    else if (parser.isSet(printTo))
        line.print = {CommandLinePrint::Target::NamedPrinter, parser.value(printTo)};
    else if (parser.isSet(print))
        line.print = {CommandLinePrint::Target::DefaultPrinter, {}};
    // Only the first positional argument is used; any further ones are ignored.
    if (!parser.positionalArguments().isEmpty())
        line.file = parser.positionalArguments().constFirst();
    return line;
}

CTorvikApp::CTorvikApp() : recentFiles_(std::make_unique<RecentFileList>()) {
    // Every input event passes here first, so the splash can take it.
    qApp->installEventFilter(this);
}

CTorvikApp::~CTorvikApp() {
    // The frame's windows take the documents with them; the TTY bar
    // disconnects while the message back end exists.
    frame_.reset();
    documents_.reset();
    // The engine is unhooked from the store and the printer before those members are destroyed
    // after this body. messageBackend_ is declared first, so it is destroyed last.
    if (editProfile_)
        SECEditSetAppProfile(nullptr);
    if (printer_)
        SECEditSetAppPrinter(nullptr);
}

bool CTorvikApp::initInstance(const QStringList& arguments) {
    const CommandLine line = parseCommandLine(arguments);
    // Any print target turns the run into a print job without a window, and there is no splash for
    // it.
    const bool printing = line.print.target != CommandLinePrint::Target::None;
    CSplashWnd::EnableSplash(line.showSplash && !printing);
    // The message back end and the engine's store are in place, and the editor defaults written,
    // before any frame or document exists, including on the print path.
    messageBackend_ = std::make_unique<QtMessageBackend>();
    editProfile_ = std::make_unique<EditProfileStore>();
    SECEditSetAppProfile(editProfile_.get());
    writeEditorDefaults();
    recentFiles_->load();
    recordProgramDirectory();
    if (printing) {
        // printFromCommandLine's result becomes exitCode_, and main returns it because
        // initInstance reports false.
        exitCode_ = printFromCommandLine(line.print, line.file);
        return false;
    }
    // The printer is made only for an interactive run. The engine and the Print Setup dialog share
    // this one object, so a choice made in setup reaches the views.
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    SECEditSetAppPrinter(printer_.get());
    // On this failure and on a failed command-line file, exitCode_ stays at 1, and the frame is
    // never shown.
    if (!createMainFrame())
        return false;
    if (!line.file.isEmpty() && !openDocumentFile(line.file))
        return false;
    frame_->show();
    frame_->repaint();
    return true;
}

// The editor reads its BASIC language from these values; they are written
// at every start, in this order, so that they always match the program.
// One store object takes them all: the store is written to disk once.
void CTorvikApp::writeEditorDefaults() {
    // These are name and value pairs under kEditorSection. Each is written on every start, so
    // edits made outside the program are overwritten.
    const std::pair<const char*, QVariant> values[] = {
        {"Chroma", 1},
        {"Keywords", QStringLiteral("bas.kwd")},
        {"Extra word chars", QStringLiteral("#")},
        {"Comment Start 1", QStringLiteral("rem")},
        {"Comment End 1", QString()},
        {"Comment Start 2", QStringLiteral("'")},
        {"Comment End 2", QString()},
        {"Case", 0},
        {"Tab size", 4},
    };
    auto store = profile::open();
    for (const auto& [name, value] : values)
        store->setValue(profile::key(kEditorSection, QString::fromLatin1(name)), value);
}

QString CTorvikApp::firstProgramDirectory(const QString& working, const QString& installed) {
    // The installed folder is chosen only when the working folder lacks the keyword file and the
    // installed one has it. When neither has it, the working folder is returned.
    if (!QFileInfo::exists(QDir(working).filePath(kKeywordFile)) &&
        QFileInfo::exists(QDir(installed).filePath(kKeywordFile)))
        return installed;
    return working;
}

// The first start records the program directory (see firstProgramDirectory;
// an installed program is started from a menu, in the home folder, and finds
// its data in share/torvik beside bin/). A recorded one is kept as it is.
void CTorvikApp::recordProgramDirectory() {
    // A directory that is already recorded (non-empty) is kept, so this runs in effect once.
    if (!settings::kDirectory.read().isEmpty())
        return;
    // cleanPath resolves "..". A program in /opt/t/bin gives /opt/t/share/torvik.
    const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                              QStringLiteral("/../share/torvik"));
    settings::kDirectory.write(
        QDir::toNativeSeparators(firstProgramDirectory(QDir::currentPath(), installed)));
}

bool CTorvikApp::createMainFrame() {
    frame_ = std::make_unique<CMainFrame>();
    frame_->setAppTarget(this);
    // The document manager needs the frame and its command router, so it is made after the frame
    // and handed back to it.
    documents_ = std::make_unique<DocumentManager>(*frame_, &frame_->router());
    frame_->setDocuments(documents_.get());
    // Every file the document manager reports through recentFile is moved to the top of the recent
    // list.
    connect(documents_.get(), &DocumentManager::recentFile, recentFiles_.get(),
            &RecentFileList::add);
    // On failure both are dropped, so the destructor finds nothing to tear down and initInstance
    // returns false.
    if (!frame_->create()) {
        frame_.reset();
        documents_.reset();
        return false;
    }
    frame_->setAcceptDrops(true);
    // Drops are accepted on the frame, and this filter handles them in eventFilter.
    frame_->installEventFilter(this);
    connect(frame_.get(), &CMainFrame::closed, this, &CTorvikApp::frameClosed);
    // A board message leads to the file last downloaded, opened if need be.
    frame_->boardSourceLinks()->setOpenSource(
        [this](const QString& path) -> BasicSource* { return documents_->openDocumentFile(path); });
    attachRecentFiles();
    return true;
}

void CTorvikApp::attachRecentFiles() {
    // The same placeholder action serves both File menus, so its status tip and its greyed state
    // are shared.
    QAction* placeholder = frame_->router().action(FileMruFirst);
    for (int menuId : {res::kMenuNoDocument, res::kMenuDocument}) {
        // A layout whose menu has no "&File" item is skipped.
        if (QMenu* file = frame_->menus().findMenu(menuId, QStringLiteral("&File")))
            recentFiles_->attach(file, placeholder,
                                 [this](const QString& path) { openDocumentFile(path); });
    }
}

void CTorvikApp::frameClosed(bool keepSettings) {
    // When keepSettings is false, the recent list is not saved; the quit ends QApplication::exec
    // in main either way.
    if (keepSettings)
        recentFiles_->save();
    QCoreApplication::quit();
}

bool CTorvikApp::openDocumentFile(const QString& path) {
    if (documents_->openDocumentFile(path))
        return true;
    // A path that failed to open is dropped from the recent list, so a vanished file leaves the
    // menu the next time it opens.
    recentFiles_->remove(path);
    return false;
}

bool CTorvikApp::eventFilter(QObject* watched, QEvent* event) {
    // The splash looks at every application event first, and one it takes goes no further.
    if (CSplashWnd::FilterSplashMessage(event))
        return true;
    if (frame_ && watched == frame_.get()) {
        if (event->type() == QEvent::DragEnter) {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            // Only drags that carry URLs are accepted; any other drag is not accepted here.
            if (drag->mimeData()->hasUrls())
                drag->acceptProposedAction();
        } else if (event->type() == QEvent::Drop) {
            for (const QUrl& url : static_cast<QDropEvent*>(event)->mimeData()->urls()) {
                if (url.isLocalFile())
                    openDocumentFile(url.toLocalFile());
            }
            // Non-local URLs are ignored, and the drop is consumed even when none of its files
            // opened.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool CTorvikApp::executeCommand(int id) {
    // Both calls look the id up in one shared table and report whether it handled the command.
    return commandMap().execute(*this, id);
}

bool CTorvikApp::updateCommand(CmdUI& ui) {
    return commandMap().update(*this, ui);
}

void CTorvikApp::onFileNew() {
    documents_->newDocument();
}

void CTorvikApp::onFileOpen() {
    documents_->openWithDialog();
}

void CTorvikApp::onWindowNew() {
    if (CTorvikDoc* document = documents_->activeDocument())
        documents_->newWindow(*document);
}

void CTorvikApp::onUpdateWindowNew(CmdUI& ui) {
    ui.enable(documents_->activeDocument() != nullptr);
}

void CTorvikApp::onAppAbout() {
    CAboutDlg about(frame_.get());
    about.exec();
}

void CTorvikApp::onHelpContents() {
    HelpWindow::showGuide(frame_.get());
}

void CTorvikApp::onFilePrintSetup() {
    QPrintDialog dialog(printer_.get(), frame_.get());
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.exec();
}

// The placeholder only stands in while the list is empty: it is greyed.
void CTorvikApp::onUpdateRecentFile(CmdUI& ui) {
    ui.enable(false);
}

const CommandMap<CTorvikApp>& CTorvikApp::commandMap() {
    using A = CTorvikApp;
    // The table is built once, on the first call, and shared by all later calls; C++ makes that
    // first build safe across threads.
    static const CommandMap<CTorvikApp> map = [] {
        CommandMap<CTorvikApp> m;
        m.on(FileNew, &A::onFileNew)
            .on(FileOpen, &A::onFileOpen)
            .on(WindowNew, &A::onWindowNew, &A::onUpdateWindowNew)
            .on(AppAbout, &A::onAppAbout)
            .on(HelpContents, &A::onHelpContents)
            .on(FilePrintSetup, &A::onFilePrintSetup)
            .rule(FileMruFirst, &A::onUpdateRecentFile);
        return m;
    }();
    return map;
}
