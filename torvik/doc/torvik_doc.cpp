// torvik_doc.cpp - the BASIC document: configuration, files, the save
// question, the views and the document's commands.
#include "torvik_doc.h"

#include "ansi_text.h"
#include "background_load.h"
#include "board_program.h"
#include "child_frame.h"
#include "document_type.h"
#include "edit_file_system.h"
#include "profile.h"
#include "resource_ids.h"
#include "string_table.h"
#include "torvik_view.h"
#include "user_prompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using namespace res::cmd;

namespace {

const char kEditorSection[] = "Editor\\Default Files";

// Comment starts of the board's BASIC beyond the two of the settings; each
// comment runs to the end of its line.
const char* const kExtraCommentStarts[] = {"REM", ";", "//"};

QString caption() {
    return res::loadString(res::kStrAppTitle);
}

// Why a file cannot be opened as a document; empty when it can. Only
// regular files are documents: reading a named pipe or a device could wait
// forever. The engine's open does not wait and refuses them (ENXIO) by the
// type of the file it opened.
QString whyNotReadable(const QString& path) {
    struct stat st {};  // mode 0 (a device) when the open itself says ENXIO
    const int fd = edit_fs::OpenForReading(QFile::encodeName(path).constData(), st);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    if (errno != ENXIO)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("it is a named pipe, not a regular file");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("it is a socket, not a regular file");
    return QStringLiteral("it is a device, not a regular file");
}

}  // namespace

CTorvikDoc::CTorvikDoc(QObject* parent) : QObject(parent) {
    for (const char* start : kExtraCommentStarts)
        buffer_.AddCommentPair(start, "");
    buffer_.SetMessageSink(this);
}

CTorvikDoc::~CTorvikDoc() = default;

// ---- Life of the document ----------------------------------------------------

bool CTorvikDoc::onNewDocument() {
    setModifiedFlag(false);
    configureEditor();
    return true;
}

bool CTorvikDoc::onOpenDocument(const QString& path) {
    const QString refusal = whyNotReadable(path);
    if (!refusal.isEmpty()) {
        UserPrompts::current().ask(dialogParent(),
                                   {QStringLiteral("%1\nCannot open this file: %2.")
                                        .arg(QDir::toNativeSeparators(path), refusal),
                                    caption(), QMessageBox::Ok, QMessageBox::Warning});
        return false;
    }
    setModifiedFlag(false);
    configureEditor();
    holdMessages_ = true;
    const int result = loadInBackground(buffer_, QFile::encodeName(path));
    holdMessages_ = false;
    showHeldMessages();
    if (result != 0) {
        reportFailure(result, path, QStringLiteral("read"));
        return false;
    }
    return true;
}

bool CTorvikDoc::onSaveDocument(const QString& path) {
    const int result = buffer_.SaveFile(QFile::encodeName(path).constData());
    if (result != 0) {
        reportFailure(result, path, QStringLiteral("save"));
        return false;
    }
    setModifiedFlag(false);
    return true;
}

// The keyword file named in the settings ("bas.kwd") is relative: it is
// looked up in the working directory, which is the program directory while
// the language loads. A directory that cannot be entered is not reported;
// the language then loads wherever we are.
void CTorvikDoc::configureEditor() {
    buffer_.profileSection = kEditorSection;
    const QString remembered = QDir::currentPath();
    const QString directory = profile::getString(QStringLiteral("Settings"),
                                                 QStringLiteral("directory"));
    if (directory.isEmpty()) {
        buffer_.LoadSettings();
        return;
    }
    QDir::setCurrent(directory);
    buffer_.LoadSettings();
    QDir::setCurrent(remembered);
}

void CTorvikDoc::setPathName(const QString& path, bool addToRecent) {
    pathName_ = QFileInfo(path).absoluteFilePath();
    setTitle(QFileInfo(path).fileName());
    if (addToRecent)
        emit recentFile(pathName_);
}

void CTorvikDoc::setTitle(const QString& title) {
    title_ = title;
    updateFrameTitles();
}

// IsModified is the buffer's (virtual) reader: it changes nothing.
bool CTorvikDoc::isModified() const {
    return const_cast<SECEditBuffer&>(buffer_).IsModified() != 0;
}

// ---- The save question -------------------------------------------------------

bool CTorvikDoc::saveModified() {
    setModifiedFlag(isModified());
    if (!modifiedFlag())
        return true;
    const QString name = pathName_.isEmpty() ? title_ : QDir::toNativeSeparators(pathName_);
    const auto answer = UserPrompts::current().ask(
        dialogParent(), {QStringLiteral("Save changes to %1?").arg(name), caption(),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                         QMessageBox::Warning});
    if (answer == QMessageBox::Yes)
        return doFileSave();
    return answer == QMessageBox::No;
}

// A document without a file, or read from a read-only one, is saved under
// a name the user chooses.
bool CTorvikDoc::doFileSave() {
    if (pathName_.isEmpty() || buffer_.IsReadOnly())
        return doSave(QString());
    return doSave(pathName_);
}

bool CTorvikDoc::doSave(const QString& path) {
    QString target = path;
    if (target.isEmpty()) {
        target = UserPrompts::current().saveFileName(dialogParent(),
                                                     document_type::fileRequest(title_));
        if (target.isEmpty())
            return false;
    }
    if (!onSaveDocument(target))
        return false;
    if (target != pathName_)
        setPathName(target);
    return true;
}

bool CTorvikDoc::save() {
    return onSaveDocument(pathName_);
}

bool CTorvikDoc::saveAs(const QString& path) {
    if (!onSaveDocument(path))
        return false;
    setPathName(path);
    return true;
}

// ---- BasicSource -------------------------------------------------------------

QByteArray CTorvikDoc::sourceText() {
    QByteArray text;
    for (const SECEditLine* line = buffer_.head; line; line = line->next) {
        text.append(line->text, buffer_.TextEnd(line));
        text.append('\n');
    }
    return text;
}

// The view in the active document window when that shows this document,
// else the document's first view.
CTorvikView* CTorvikDoc::frontView() const {
    for (CTorvikView* view : views_) {
        const CChildFrame* frame = CChildFrame::of(view);
        if (frame && frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame)
            return view;
    }
    return views_.empty() ? nullptr : views_.front();
}

bool CTorvikDoc::goToBasicLine(long number) {
    const QByteArray text = sourceText();
    const auto row =
        board_program::rowOfLine(std::string_view(text.constData(), std::size_t(text.size())),
                                 number);
    CTorvikView* view = frontView();
    if (!row || !view)
        return false;
    if (CChildFrame* frame = CChildFrame::of(view); frame && frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
    view->GoTo(*row, 0);
    view->setFocus();
    return true;
}

// ---- Messages ----------------------------------------------------------------

// An engine message number shows its text; anything else is the system's
// error number.
void CTorvikDoc::reportFailure(int result, const QString& path, const QString& what) {
    QString text;
    if (SECEditMessageText(result))
        text = AnsiToQString(SECEditFormatMessage(result, SECEditMaxLineLength));
    else
        text = QStringLiteral("%1\nCannot %2 this file: %3.")
                   .arg(QDir::toNativeSeparators(path), what,
                        QString::fromLocal8Bit(std::strerror(result)));
    UserPrompts::current().ask(dialogParent(),
                               {text, caption(), QMessageBox::Ok, QMessageBox::Warning});
}

void CTorvikDoc::ShowMessage(int, const std::string& text) {
    if (holdMessages_) {
        heldMessages_.push_back(text);
        return;
    }
    UserPrompts::current().ask(dialogParent(), {AnsiToQString(text), caption(), QMessageBox::Ok,
                                                QMessageBox::Warning});
}

// The engine repeats its message for every block of a file (32 KB); one
// box per distinct message is enough.
void CTorvikDoc::showHeldMessages() {
    std::vector<std::string> messages;
    messages.swap(heldMessages_);
    std::vector<std::string> shown;
    for (const std::string& text : messages) {
        if (std::find(shown.begin(), shown.end(), text) != shown.end())
            continue;
        shown.push_back(text);
        ShowMessage(0, text);
    }
}

QWidget* CTorvikDoc::dialogParent() const {
    if (!views_.empty())
        return views_.front()->window();
    return QApplication::activeWindow();
}

// ---- Views -------------------------------------------------------------------

void CTorvikDoc::addView(CTorvikView* view) {
    views_.push_back(view);
    updateFrameTitles();
}

void CTorvikDoc::removeView(CTorvikView* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
    if (buffer_.focusView == static_cast<SECEditView*>(view))
        buffer_.focusView = nullptr;
    updateFrameTitles();
}

void CTorvikDoc::notifyViews(SECEditView* sender, int hint, int line) {
    for (CTorvikView* view : views_) {
        if (static_cast<SECEditView*>(view) != sender)
            view->OnUpdate(sender, hint, line);
    }
}

void CTorvikDoc::updateFrameTitles() {
    const bool numbered = views_.size() > 1;
    for (size_t i = 0; i < views_.size(); ++i) {
        if (CChildFrame* frame = CChildFrame::of(views_[i]))
            frame->setWindowTitle(numbered ? QStringLiteral("%1:%2").arg(title_).arg(i + 1)
                                           : title_);
    }
}

bool CTorvikDoc::canCloseFrame(CChildFrame* frame) {
    if (closing_)
        return true;
    const bool shownElsewhere = std::any_of(views_.begin(), views_.end(), [frame](CTorvikView* v) {
        CChildFrame* other = CChildFrame::of(v);
        return other && other != frame && !other->isHidden();
    });
    return shownElsewhere || saveModified();
}

void CTorvikDoc::closeFrames() {
    closing_ = true;
    const std::vector<CTorvikView*> views = views_;
    for (CTorvikView* view : views) {
        if (CChildFrame* frame = CChildFrame::of(view))
            frame->close();
    }
}

// ---- Commands ----------------------------------------------------------------

void CTorvikDoc::onFileClose() {
    if (saveModified())
        closeFrames();
}

void CTorvikDoc::onFileSave() {
    doFileSave();
}

void CTorvikDoc::onFileSaveAs() {
    doSave(QString());
}

bool CTorvikDoc::executeCommand(int id) {
    return commandMap().execute(*this, id);
}

bool CTorvikDoc::updateCommand(CmdUI& ui) {
    return commandMap().update(*this, ui);
}

const CommandMap<CTorvikDoc>& CTorvikDoc::commandMap() {
    using D = CTorvikDoc;
    static const CommandMap<CTorvikDoc> map = [] {
        CommandMap<CTorvikDoc> m;
        m.on(FileClose, &D::onFileClose)
            .on(FileSave, &D::onFileSave)
            .on(FileSaveAs, &D::onFileSaveAs);
        return m;
    }();
    return map;
}
