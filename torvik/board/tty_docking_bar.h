// tty_docking_bar.h - TtyDockingBar, the docking window "TTY": the program's
// terminal on the board's serial line and owner of its connection.
//
// It connects when it is created (port and baud code from the settings
// store, raw-character notification 0x501 to its terminal), reconnects when
// the connection settings change, disconnects when it is destroyed and then
// stores the terminal's font and colours. The program download, the
// interpreter bootstrap and the board's LIST for verifying its program run
// through it (one at a time) and write into its terminal. Above the terminal
// sits the bar's own toolbar, hidden until the frame puts a command on it.
//
// It also keeps the session log (terminal_log.h), started and stopped by the
// user, and follows the connected device when it is unplugged and comes back
// (device_return.h).
//
// Questions and messages go through UserPrompts (tests install scripted
// answers before creating the bar).
#pragma once

#include "board_listing.h"
#include "log_font.h"

#include <QDockWidget>

class CTtyEdit;
class DeviceReturn;
class DownloadableDocument;
class QAction;
class QMainWindow;
class QToolBar;
class TerminalLog;

class TtyDockingBar : public QDockWidget {
    Q_OBJECT
  public:
    static constexpr char kHandshake = static_cast<char>(0xC5);

    explicit TtyDockingBar(QMainWindow* parent);
    ~TtyDockingBar() override;

    // Connects again with the stored port and baud code; asks first when
    // the port changed while connected. Returns the new connected state.
    int reconnect();
    int connected() const { return connected_; }

    LogFont logFont() const { return logFont_; }
    void setLogFont(const LogFont& font);
    // Colours as red | green << 8 | blue << 16.
    int textColor() const { return textColor_; }
    void setTextColor(int color);
    int backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(int color);

    // Cleared by "Default Settings": destruction then stores nothing.
    void setSaveSettings(bool save) { saveSettings_ = save; }

    CTtyEdit* terminal() const { return terminal_; }
    void appendText(const char* text);
    void clearTerminal();
    void showDisconnectedMark();

    // Sends a BASIC program to the board; an empty path asks for a file.
    // 1 when the whole file went out, 0 when cancelled or stopped.
    int download(const QString& path = {});
    // Sends the file of the active editor document, offering to save it.
    int downloadDocument(DownloadableDocument& document);
    // The file of the last download that opened its file; empty before.
    QString lastDownloadPath() const { return lastDownloadPath_; }
    // Asks the board for its program (LIST); answer gets what it sent.
    board_listing::Result listBoardProgram(std::string& answer);
    // Puts a command on the bar's own toolbar (shown once it has one).
    void addToolBarAction(QAction* action);
    // Commands shown in the terminal's context menu after its own items.
    void addContextMenuActions(const QList<QAction*>& actions);
    // Bootstraps the interpreter with the board model's image files (names
    // in the program directory). 1 when the interpreter runs.
    int bootstrap(char handshake, const QString& scriptName, const QString& monitorName,
                  const QString& programName);

    // Starts the session log in the file, with the stored options; an empty
    // path asks for one. False when cancelled or the file can't be opened.
    bool startLog(const QString& path = {});
    void stopLog();
    bool isLogging() const;

  signals:
    // The session log started (the file's path) or stopped (empty).
    void logChanged(const QString& path);
    // A line for the status bar's message pane.
    void statusMessage(const QString& text);
    // The user chose Retry after a failed connect: the owner lets them pick
    // the connection settings (and reconnects). Emitted once the connect
    // that failed has returned, so also the connect of the bar's creation
    // reaches an owner that connects to it afterwards.
    void connectionSettingsWanted();
    // Progress of a running download for the status bar's message pane:
    // "Downloading line n of N", and an empty text when it ends.
    void downloadProgress(const QString& message);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void createBody();
    void applyFont();
    void applyColors();
    void reportConnectFailure();
    void reportAccessProblem();
    QString portDevice() const;
    void onDeviceLost();
    void onDeviceBack(const QString& device);
    bool beginOperation();
    void endOperation();
    void onLogFailed(const QString& path, const QString& reason);
    void showContextMenu(const QPoint& position);
    void showProgress(int line, int lineCount);
    bool saveBeforeDownload(DownloadableDocument& document);
    QWidget* dialogParent();

    bool saveSettings_ = true;
    int textColor_ = 0;
    int backgroundColor_ = 0;
    CTtyEdit* terminal_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QList<QAction*> contextActions_;
    LogFont logFont_;
    int connected_ = 0;
    bool busy_ = false;  // a download, bootstrap or listing runs (they don't nest)
    QString lastDownloadPath_;
    TerminalLog* log_ = nullptr;
    DeviceReturn* deviceReturn_ = nullptr;
    bool lostWhileBusy_ = false;  // the device went during a download or bootstrap
};
