// frame_status_bar.h - the frame's status bar: the message pane ("Ready" or
// the prompt of the command under the mouse) and the panes of the cursor
// position, CAP, NUM, SCRL and OVR.
#pragma once

#include <QHash>
#include <QStatusBar>
#include <optional>

class QLabel;
struct LockState;

class FrameStatusBar : public QStatusBar {
    Q_OBJECT
  public:
    explicit FrameStatusBar(QWidget* parent = nullptr);

    // The panes after the message pane, by indicator id.
    QLabel* pane(int indicatorId) const { return panes_.value(indicatorId); }
    void setPaneText(int indicatorId, const QString& text);
    // A pane filled through the command chain: a disabled pane shows blank
    // but keeps its text, which comes back when the pane is enabled again;
    // without a new text the pane keeps the one it has.
    void updatePane(int indicatorId, bool enabled, const std::optional<QString>& text);
    void showLocks(const LockState& locks);
    // "Logging to <file name>" beside the panes while the TTY log runs; an
    // empty path hides it.
    void showLogFile(const QString& path);
    // What the message pane shows: the prompt of the command under the
    // mouse, or the idle text "Ready".
    QString messagePaneText() const;

    // The status tip of a command: its prompt or, for a command without
    // one, a blank that empties the message pane while the command is under
    // the mouse (an empty tip brings back "Ready", as moving off does).
    static QString statusTipFor(const QString& prompt);

  private:
    void addPane(int indicatorId, const QString& sizer);

    QLabel* ready_;
    QLabel* logFile_;
    QHash<int, QLabel*> panes_;
    QHash<int, QString> paneTexts_;  // of the panes filled through updatePane
};
