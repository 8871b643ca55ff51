// tty_docking_bar.cpp - the TTY docking window: connection, font, colours,
// and the entry points of the download and the bootstrap.
#include "tty_docking_bar.h"

#include "color_ref.h"
#include "device_return.h"
#include "downloadable_document.h"
#include "interpreter_bootstrap.h"
#include "program_download.h"
#include "program_settings.h"
#include "terminal_log.h"
#include "tty_edit.h"
#include "user_prompts.h"

#include <platform/device_watch.h>
#include <platform/serial.h>
#include <sarn.h>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Shown alone in a cleared terminal whenever the bar has no connection.
const char* const kDisconnectedMark = "*** Disconnected ***";

}  // namespace

// The order matters: the log and the device watch must exist before reconnect() runs, because the
// receive path writes to the log and reconnect() calls forget() or follow() on the watch.
TtyDockingBar::TtyDockingBar(QMainWindow* parent) : QDockWidget(QStringLiteral("TTY"), parent) {
    setObjectName(QStringLiteral("TtyDockingBar"));
    saveSettings_ = true;
    logFont_ = LogFont::fromBytes(settings::kFont.read()).value_or(LogFont::defaultTerminalFont());
    createBody();
    applyFont();
    textColor_ = settings::kFontColor.read();
    backgroundColor_ = settings::kBackgroundColor.read();
    applyColors();
    log_ = new TerminalLog(this);
    terminal_->setLog(log_);
    // Queued: the failure shows its message outside the receive path.
    connect(log_, &TerminalLog::failed, this, &TtyDockingBar::onLogFailed, Qt::QueuedConnection);
    terminal_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(terminal_, &QWidget::customContextMenuRequested, this, &TtyDockingBar::showContextMenu);
    deviceReturn_ = new DeviceReturn(this);
    connect(deviceReturn_, &DeviceReturn::lost, this, &TtyDockingBar::onDeviceLost);
    connect(deviceReturn_, &DeviceReturn::back, this, &TtyDockingBar::onDeviceBack);
    // Zero here makes reconnect() see no earlier connection, so it asks no question and clears the
    // terminal once it connects.
    connected_ = 0;
    connected_ = reconnect();
}

// The log is detached and the notify window unregistered first, so no further bytes reach the
// terminal while it is torn down. The line is closed when either the bar's flag or the serial
// layer reports a connection.
TtyDockingBar::~TtyDockingBar() {
    terminal_->setLog(nullptr);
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
    // When no port is stored, readOr gives -1. The question is asked only while connected and only
    // when the stored port differs from the current one.
    if (wasConnected && settings::kPort.readOr(-1) != SarnGetPort()) {
        const auto answer = UserPrompts::current().ask(
            dialogParent(),
            {QStringLiteral("Close current connection ?\n\nNote: closing current connection\n"
                            "will clear the TTY buffer.\n"),
             QStringLiteral("Pellam"), QMessageBox::Ok | QMessageBox::Cancel,
             QMessageBox::Question});
        // A refusal keeps the current connection and returns its unchanged state.
        if (answer != QMessageBox::Ok)
            return connected_;
    }
    // The disconnect runs every time, even when not connected, so the port and baud rate below are
    // set on a closed line.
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
    // After a failure the watch forgets the device, so an unplug or return of the old device no
    // longer reconnects the bar.
    if (!connected_) {
        deviceReturn_->forget();
        reportConnectFailure();
    } else {
        deviceReturn_->follow(portDevice());
        // The terminal is cleared only when the bar was not connected before, which also removes
        // the disconnected mark.
        if (!wasConnected)
            clearTerminal();
    }
    return connected_;
}

QString TtyDockingBar::portDevice() const {
    // The port number becomes a "COMn" name (port 3 gives "COM3"), which the platform layer
    // resolves to the device path.
    return QString::fromStdString(tvk::resolvePortName("COM" + std::to_string(SarnGetPort())));
}

// The device went away (unplugged): the line is closed and the mark shown
// once; the bar connects again when the device is back. A download,
// bootstrap or listing keeps the line until it ends.
void TtyDockingBar::onDeviceLost() {
    // While an operation runs, the loss is only recorded; endOperation() replays it once the
    // operation ends.
    if (busy_) {
        lostWhileBusy_ = true;
        return;
    }
    SarnDisconnect();
    connected_ = 0;
    showDisconnectedMark();
    emit statusMessage(QStringLiteral("%1 is gone; it is connected again when it is back")
                           .arg(QFileInfo(portDevice()).fileName()));
}

void TtyDockingBar::onDeviceBack(const QString& device) {
    if (busy_)
        return;
    // The path reported by the watch is stored for this port, so the connect uses the device that
    // came back.
    tvk::setComPortDevice(SarnGetPort(), device.toStdString());
    connected_ = SarnConnect();
    if (!connected_) {
        reportAccessProblem();  // tried again at the device's next change
        return;
    }
    deviceReturn_->follow(device);
    // The text is framed in CR LF so that the terminal's decoding puts it on a line of its own.
    appendText(QByteArray("\r\nReconnected to " + QFile::encodeName(device) + "\r\n").constData());
    emit statusMessage(QStringLiteral("Reconnected to %1").arg(device));
}

// Downloads, bootstraps and listings do not nest: a second one beeps.
bool TtyDockingBar::beginOperation() {
    if (busy_) {
        UserPrompts::current().beep(UserPrompts::Beep::Default);
        return false;
    }
    busy_ = true;
    return true;
}

void TtyDockingBar::endOperation() {
    // busy_ is cleared before the replay; otherwise onDeviceLost() would only record the loss
    // again.
    busy_ = false;
    if (lostWhileBusy_) {
        lostWhileBusy_ = false;
        onDeviceLost();
    }
}

// Beside the message box: a device this user may not open says why, in
// the status bar. Queued, so that it also reaches a frame that connects to
// the bar after the connect of its creation.
void TtyDockingBar::reportAccessProblem() {
    const auto denied = tvk::accessDenied(portDevice().toStdString());
    // Nothing is shown when the platform layer finds no denial for the device.
    if (!denied)
        return;
    const QString text =
        QStringLiteral(
            "Permission denied on %1 (group %2): you may need to join the group %2, "
            "then log in again")
            .arg(QString::fromStdString(denied->node), QString::fromStdString(denied->group));
    QMetaObject::invokeMethod(
        this, [this, text] { emit statusMessage(text); }, Qt::QueuedConnection);
}

void TtyDockingBar::reportConnectFailure() {
    reportAccessProblem();
    const auto answer = UserPrompts::current().ask(
        dialogParent(),
        {QStringLiteral(
             "Cannot initialize the specified port.\nThe port may not exist or may be in \n"
             "use by another program.\n\nSelect another port.\n"
             "(Menu : Settings | TTY | Connection)"),
         QStringLiteral("Torvik error : serial communications"),
         QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Warning});
    // On Retry the request is queued until the failed connect has returned. On Cancel the terminal
    // shows the disconnected mark.
    if (answer == QMessageBox::Retry)
        QMetaObject::invokeMethod(
            this, [this] { emit connectionSettingsWanted(); }, Qt::QueuedConnection);
    else
        showDisconnectedMark();
}

void TtyDockingBar::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    // terminal_ is null until createBody() has run. The mark is drawn again on each resize while
    // the line is closed.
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
    // The bar itself is repainted as well, not only the terminal.
    update();
}

void TtyDockingBar::applyColors() {
    // Colours are stored packed as integers; colorFromRef turns them into QColor for the Text and
    // Base roles.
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
    if (!beginOperation())
        return 0;
    // The transfer lives only for this call. The progress callback turns its line counts into
    // status texts.
    ProgramDownload transfer(*terminal_, dialogParent());
    transfer.setProgress([this](int line, int lineCount) { showProgress(line, lineCount); });
    const int result = transfer.run(path);
    // The path is kept whenever run() opened a file, even when the download stopped or failed
    // partway.
    if (!transfer.path().isEmpty())
        lastDownloadPath_ = transfer.path();
    // Ending the operation here lets a device loss that happened during the download be handled
    // now.
    endOperation();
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
    // An untitled document gives 0 without a download, including when the user cancelled the
    // save-as dialog above.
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
        // "No" returns true, so the download goes on with the file as it was last saved on disk;
        // "Yes" depends on the save succeeding.
        return answer != QMessageBox::Yes || document.save();
    }
    const QString path = UserPrompts::current().saveFileName(
        dialogParent(), UserPrompts::basicFiles(document.title()));
    // An untitled document must first get a name; cancelling the dialog stops the download.
    return !path.isEmpty() && document.saveAs(path);
}

board_listing::Result TtyDockingBar::listBoardProgram(std::string& answer) {
    // Busy is returned instead of 0 so the caller can tell a refused listing from one that ran.
    if (!beginOperation())
        return board_listing::Result::Busy;
    const auto result = board_listing::run(*terminal_, answer);
    endOperation();
    return result;
}

int TtyDockingBar::bootstrap(char handshake, const QString& scriptName, const QString& monitorName,
                             const QString& programName) {
    if (!beginOperation())
        return 0;
    const int result = interpreter_bootstrap::run(*terminal_, dialogParent(), handshake, scriptName,
                                                  monitorName, programName);
    endOperation();
    return result;
}

bool TtyDockingBar::startLog(const QString& givenPath) {
    const QString path =
        givenPath.isEmpty()
            ? UserPrompts::current().saveFileName(
                  dialogParent(), {QStringLiteral("log"), QStringLiteral("torvik.log"),
                                   QStringLiteral("Log files (*.log *.txt);;All files (*)")})
            : givenPath;
    if (path.isEmpty())
        return false;
    // The options are read from the settings store at every start, so changes apply to the next
    // log.
    const TerminalLog::Options options{settings::kLogSent.read() != 0,
                                       settings::kLogTimestamps.read() != 0};
    if (!log_->start(path, options)) {
        UserPrompts::current().ask(
            dialogParent(),
            {QStringLiteral("Cannot open the log file \"%1\".\n%2").arg(path, log_->errorString()),
             QStringLiteral("Torvik"), QMessageBox::Ok, QMessageBox::Warning});
        // start() stops any open log before it tries the new file, so after a failure no log runs
        // and the empty path says so.
        emit logChanged({});
        return false;
    }
    emit logChanged(path);
    return true;
}

void TtyDockingBar::stopLog() {
    // The signal is emitted only when a log was actually open.
    if (!log_->isOpen())
        return;
    log_->stop();
    emit logChanged({});
}

bool TtyDockingBar::isLogging() const {
    return log_->isOpen();
}

void TtyDockingBar::onLogFailed(const QString& path, const QString& reason) {
    // The TerminalLog has already closed its file by the time this queued slot runs.
    emit logChanged({});
    UserPrompts::current().ask(
        dialogParent(),
        {QStringLiteral("Logging stopped: cannot write to \"%1\".\n%2").arg(path, reason),
         QStringLiteral("Torvik"), QMessageBox::Ok, QMessageBox::Warning});
}

void TtyDockingBar::addContextMenuActions(const QList<QAction*>& actions) {
    // Each call appends to the list, so passing the same actions twice shows them twice.
    contextActions_ += actions;
}

// The edit control's own items (Copy, Select All), then the commands given.
void TtyDockingBar::showContextMenu(const QPoint& position) {
    // createStandardContextMenu returns a menu the caller owns; unique_ptr deletes it when exec
    // returns.
    std::unique_ptr<QMenu> menu(terminal_->createStandardContextMenu(position));
    if (!contextActions_.isEmpty()) {
        menu->addSeparator();
        menu->addActions(contextActions_);
    }
    // The position arrives in viewport coordinates, so it is mapped from the viewport to the
    // global screen position.
    menu->exec(terminal_->viewport()->mapToGlobal(position));
}
