// tty_docking_bar.cpp - the TTY docking window: connection, font, colours,
// and the entry points of the download and the bootstrap.
#include "tty_docking_bar.h"

#include "color_ref.h"
#include "downloadable_document.h"
#include "interpreter_bootstrap.h"
#include "program_download.h"
#include "program_settings.h"
#include "tty_edit.h"
#include "user_prompts.h"

#include <platform/serial.h>
#include <sarn.h>
#include <QMainWindow>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const char* const kDisconnectedMark = "*** Disconnected ***";

}  // namespace

TtyDockingBar::TtyDockingBar(QMainWindow* parent) : QDockWidget(QStringLiteral("TTY"), parent) {
    setObjectName(QStringLiteral("TtyDockingBar"));
    saveSettings_ = true;
    logFont_ = LogFont::fromBytes(settings::kFont.read()).value_or(LogFont::defaultTerminalFont());
    createBody();
    applyFont();
    textColor_ = settings::kFontColor.read();
    backgroundColor_ = settings::kBackgroundColor.read();
    applyColors();
    connected_ = 0;
    connected_ = reconnect();
}

TtyDockingBar::~TtyDockingBar() {
    SarnRegisterRawCharNotifyWindow(0);
    if (connected_ || SarnConnectStatus())
        SarnDisconnect();
    if (saveSettings_) {
        settings::kFontColor.write(textColor_);
        settings::kBackgroundColor.write(backgroundColor_);
        settings::kFont.write(logFont_.toBytes());
    }
}

// The terminal fills the bar below a toolbar that stays hidden until a
// command is put on it.
void TtyDockingBar::createBody() {
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolBar_ = new QToolBar(QStringLiteral("TTY"), body);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar_->hide();
    terminal_ = new CTtyEdit(body);
    layout->addWidget(toolBar_);
    layout->addWidget(terminal_);
    setWidget(body);
}

void TtyDockingBar::addToolBarAction(QAction* action) {
    toolBar_->addAction(action);
    toolBar_->show();
}

QWidget* TtyDockingBar::dialogParent() {
    return parentWidget() ? parentWidget() : this;
}

int TtyDockingBar::reconnect() {
    const bool wasConnected = connected_ != 0;
    if (wasConnected && settings::kPort.readOr(-1) != SarnGetPort()) {
        const auto answer = UserPrompts::current().ask(
            dialogParent(),
            {QStringLiteral("Close current connection ?\n\nNote: closing current connection\n"
                            "will clear the TTY buffer.\n"),
             QStringLiteral("Pellam"), QMessageBox::Ok | QMessageBox::Cancel,
             QMessageBox::Question});
        if (answer != QMessageBox::Ok)
            return connected_;
    }
    SarnDisconnect();
    SarnSetPort(settings::kPort.read());
    SarnSetBaudRate(settings::kBaudRate.read());
    // No stored device: the serial layer's own resolution of "COMn" applies.
    tvk::setComPortDevice(SarnGetPort(), settings::portDevice(SarnGetPort()).toStdString());
    // Registered before connecting, so the first bytes of the board reach
    // the terminal too.
    SarnSetRawCharNotifyMsg(CTtyEdit::kRawCharMessage);
    SarnRegisterRawCharNotifyWindow(terminal_->windowHandle());
    connected_ = SarnConnect();
    if (!connected_)
        reportConnectFailure();
    else if (!wasConnected)
        clearTerminal();
    return connected_;
}

void TtyDockingBar::reportConnectFailure() {
    const auto answer = UserPrompts::current().ask(
        dialogParent(),
        {QStringLiteral(
             "Cannot initialize the specified port.\nThe port may not exist or may be in \n"
             "use by another program.\n\nSelect another port.\n"
             "(Menu : Settings | TTY | Connection)"),
         QStringLiteral("Torvik error : serial communications"),
         QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Warning});
    if (answer == QMessageBox::Retry)
        QMetaObject::invokeMethod(
            this, [this] { emit connectionSettingsWanted(); }, Qt::QueuedConnection);
    else
        showDisconnectedMark();
}

void TtyDockingBar::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    if (terminal_ && !connected_)
        showDisconnectedMark();
}

void TtyDockingBar::setLogFont(const LogFont& font) {
    logFont_ = font;
    applyFont();
}

void TtyDockingBar::applyFont() {
    terminal_->setFont(logFont_.toFont());
    terminal_->update();
}

void TtyDockingBar::setTextColor(int color) {
    textColor_ = color;
    applyColors();
}

void TtyDockingBar::setBackgroundColor(int color) {
    backgroundColor_ = color;
    applyColors();
    update();
}

void TtyDockingBar::applyColors() {
    QPalette palette = terminal_->palette();
    palette.setColor(QPalette::Text, colorFromRef(textColor_));
    palette.setColor(QPalette::Base, colorFromRef(backgroundColor_));
    terminal_->setPalette(palette);
}

void TtyDockingBar::appendText(const char* text) {
    terminal_->appendBytes(text);
}

void TtyDockingBar::clearTerminal() {
    terminal_->clearTerminal();
}

void TtyDockingBar::showDisconnectedMark() {
    clearTerminal();
    appendText(kDisconnectedMark);
}

int TtyDockingBar::download(const QString& path) {
    if (busy_) {
        UserPrompts::current().beep(UserPrompts::Beep::Default);
        return 0;
    }
    busy_ = true;
    ProgramDownload transfer(*terminal_, dialogParent());
    transfer.setProgress([this](int line, int lineCount) { showProgress(line, lineCount); });
    const int result = transfer.run(path);
    if (!transfer.path().isEmpty())
        lastDownloadPath_ = transfer.path();
    busy_ = false;
    return result;
}

void TtyDockingBar::showProgress(int line, int lineCount) {
    emit downloadProgress(
        line == 0 ? QString()
                  : QStringLiteral("Downloading line %1 of %2").arg(line).arg(lineCount));
}

int TtyDockingBar::downloadDocument(DownloadableDocument& document) {
    if (document.isModified() && !saveBeforeDownload(document))
        return 0;
    if (document.path().isEmpty())
        return 0;
    return download(document.path());
}

bool TtyDockingBar::saveBeforeDownload(DownloadableDocument& document) {
    if (!document.path().isEmpty()) {
        const auto answer = UserPrompts::current().ask(
            dialogParent(),
            {QStringLiteral("File \"%1\" is modified.\n\nSave file before downloading ?")
                 .arg(document.path()),
             QStringLiteral("Torvik"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question});
        return answer != QMessageBox::Yes || document.save();
    }
    const QString path = UserPrompts::current().saveFileName(
        dialogParent(), UserPrompts::basicFiles(document.title()));
    return !path.isEmpty() && document.saveAs(path);
}

board_listing::Result TtyDockingBar::listBoardProgram(std::string& answer) {
    if (busy_) {
        UserPrompts::current().beep(UserPrompts::Beep::Default);
        return board_listing::Result::Busy;
    }
    busy_ = true;
    const auto result = board_listing::run(*terminal_, answer);
    busy_ = false;
    return result;
}

int TtyDockingBar::bootstrap(char handshake, const QString& scriptName, const QString& monitorName,
                             const QString& programName) {
    if (busy_) {
        UserPrompts::current().beep(UserPrompts::Beep::Default);
        return 0;
    }
    busy_ = true;
    const int result = interpreter_bootstrap::run(*terminal_, dialogParent(), handshake, scriptName,
                                                  monitorName, programName);
    busy_ = false;
    return result;
}
