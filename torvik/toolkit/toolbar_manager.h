// toolbar_manager.h - SECToolBarManager and SECCustomToolBar: the frame's
// customizable toolbars.
//
// The manager holds the button images, the definitions of the default
// toolbars, the switches of the Customize sheet and the button groups the
// sheet offers for dragging. Buttons are the CommandRouter's actions, so a
// toolbar button and the menu item of the same command share their state.
//
// The toolbar set is stored under a base name, in the section
// "<base>-ToolBarManager":
//   "ToolTips", "CoolLook", "LargeButtons"   the switches (0/1)
//   "ToolBars"                               number of toolbars
//   "ToolBar<n>-ID", "ToolBar<n>-Title"      each toolbar
//   "ToolBar<n>-Buttons"                     its command ids, 0 for a separator
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QToolBar>

class CommandRouter;
class QMainWindow;
class QSettings;
class SECToolBarManager;

// Drag-and-drop format of a button: the command id as decimal text.
inline constexpr char kCommandButtonMime[] = "application/x-torvik-command";

struct ToolBarDef {
    int id = 0;
    QString title;
    QList<int> buttons;
    Qt::ToolBarAreas allowed = Qt::AllToolBarAreas;
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    int neighbourId = 0;  // docked after this bar in the same row; 0: first
};

struct ButtonGroup {
    QString title;
    QList<int> commands;
};

class SECCustomToolBar : public QToolBar {
    Q_OBJECT
  public:
    SECCustomToolBar(int id, const QString& title, SECToolBarManager& manager, QWidget* parent);

    int barId() const;
    QList<int> buttons() const;  // 0 stands for a separator
    void setButtons(const QList<int>& commands);
    void insertButton(int index, int command);
    // Applies the manager's switches to every button.
    void applyLook();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int dropIndex(const QPoint& position) const;
    void dragButtonAway(QAction* action);

    SECToolBarManager& manager_;
    QPoint pressPosition_;
};

class SECToolBarManager : public QObject {
    Q_OBJECT
  public:
    static constexpr int kFirstUserToolBarId = 59400;

    SECToolBarManager(QMainWindow& frame, CommandRouter& router);

    CommandRouter& router() { return router_; }
    QMainWindow& frame() { return frame_; }

    // Button images of an image resource: one image per command.
    void loadImages(const QHash<int, QPixmap>& images);
    QPixmap image(int command) const { return images_.value(command); }

    void defineToolBar(const ToolBarDef& definition);
    void createDefaultToolBars();
    void setButtonGroups(const QList<ButtonGroup>& groups) { groups_ = groups; }
    QList<ButtonGroup> buttonGroups() const { return groups_; }

    QList<SECCustomToolBar*> toolBars() const;
    SECCustomToolBar* toolBar(int id) const;
    SECCustomToolBar* newToolBar(const QString& title);
    // A default toolbar gets its default buttons back; a user toolbar is
    // emptied.
    void resetToolBar(SECCustomToolBar* toolBar);

    void enableGrippers(bool on);
    bool grippers() const { return grippers_; }
    bool toolTips() const { return toolTips_; }
    bool coolLook() const { return coolLook_; }
    bool largeButtons() const { return largeButtons_; }
    void setToolTips(bool on);
    void setCoolLook(bool on);
    void setLargeButtons(bool on);

    // While the Customize sheet is open buttons can be dragged onto, along
    // and off the toolbars.
    bool customizing() const { return customizing_; }
    void setCustomizing(bool on) { customizing_ = on; }

    void saveState(QSettings& store, const QString& base) const;
    // False when no toolbar set was stored (the default toolbars stay).
    bool loadState(QSettings& store, const QString& base);

  private:
    SECCustomToolBar* createToolBar(int id, const QString& title, const QList<int>& buttons,
                                    Qt::ToolBarArea area);
    void placeDefault(SECCustomToolBar* toolBar, const ToolBarDef& definition);
    void applyLookToAll();
    void removeToolBars();

    QMainWindow& frame_;
    CommandRouter& router_;
    QHash<int, QPixmap> images_;
    QList<ToolBarDef> definitions_;
    QList<ButtonGroup> groups_;
    bool grippers_ = true;
    bool toolTips_ = true;
    bool coolLook_ = true;
    bool largeButtons_ = false;
    bool customizing_ = false;
};
