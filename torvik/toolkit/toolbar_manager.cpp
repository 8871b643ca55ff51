// toolbar_manager.cpp - customizable toolbars: building, look, drag and drop
// of buttons, persistence of the toolbar set.
#include "toolbar_manager.h"

#include "command_router.h"
#include "control_bar.h"

#include <QAction>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QSettings>
#include <QToolButton>

namespace {

// Icon sizes that applyLook picks between, according to the manager's large-buttons switch.
constexpr QSize kSmallButton(16, 15);
constexpr QSize kLargeButton(32, 30);

// Reads the command id out of a drag's payload. It gives 0 when the format is absent or the text
// is not a number, since toInt yields 0 then, so every drag handler treats 0 as no button.
int commandOfDrag(const QMimeData* mime) {
    if (!mime->hasFormat(kCommandButtonMime))
        return 0;
    return QString::fromLatin1(mime->data(kCommandButtonMime)).toInt();
}

// Turns a button list into the stored text: for example {12, 0, 7} becomes "12,0,7", where the 0
// stands for a separator.
QString joinIds(const QList<int>& ids) {
    QStringList parts;
    for (int id : ids)
        parts.append(QString::number(id));
    return parts.join(QLatin1Char(','));
}

// Reverse of joinIds: "12,0,7" gives {12, 0, 7}. An empty string gives an empty list because empty
// parts are skipped, and a part that is not a number becomes 0, that is, a separator.
QList<int> splitIds(const QString& text) {
    QList<int> ids;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids.append(part.toInt());
    return ids;
}

}  // namespace

// ---- SECCustomToolBar -------------------------------------------------------

SECCustomToolBar::SECCustomToolBar(int id, const QString& title, SECToolBarManager& manager,
                                   QWidget* parent)
    : QToolBar(title, parent), manager_(manager) {
    // The id is kept by control_bar on the widget and read back through barId.
    control_bar::setBarId(this, id);
    // Without this, drops from the Customize sheet or other toolbars would never reach
    // dragEnterEvent and dropEvent.
    setAcceptDrops(true);
}

int SECCustomToolBar::barId() const {
    return control_bar::barId(this);
}

// Lists the bar's contents in order, with 0 for each separator, in the form saveState stores.
QList<int> SECCustomToolBar::buttons() const {
    QList<int> ids;
    for (QAction* action : actions())
        ids.append(action->isSeparator() ? 0 : CommandRouter::commandId(action));
    return ids;
}

void SECCustomToolBar::setButtons(const QList<int>& commands) {
    // Appends the commands one by one at the end. insertButton skips a command already present, so
    // a duplicate in the list keeps only its first place.
    clear();
    for (int command : commands)
        insertButton(int(actions().size()), command);
}

void SECCustomToolBar::insertButton(int index, int command) {
    const QList<QAction*> present = actions();
    // An index at or past the end appends.
    QAction* before = index < present.size() ? present.at(index) : nullptr;
    if (command == 0) {
        insertSeparator(before);
        return;
    }
    // The button is the router's shared action, so this toolbar does not own it.
    QAction* action = manager_.router().action(command);
    if (present.contains(action))
        return;  // a command appears at most once per toolbar
    insertAction(before, action);
    // Only command buttons get the filter, which drives tooltip suppression and drag-off while
    // customizing; separators get neither.
    if (QWidget* button = widgetForAction(action))
        button->installEventFilter(this);
    // Restyles every button so the new one matches the current switches.
    applyLook();
}

// Reads the manager's switches on each call, so the manager's setters only need to call it again
// on every bar.
void SECCustomToolBar::applyLook() {
    const QSize size = manager_.largeButtons() ? kLargeButton : kSmallButton;
    setIconSize(size);
    setMovable(manager_.grippers());
    for (QAction* action : actions()) {
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action)))
            button->setAutoRaise(manager_.coolLook());
    }
}

// Picks the slot for a drop: the first button whose centre lies past the drop point along the
// bar's orientation. For example, horizontal buttons centred at x 8, 24 and 40 with a drop at x 30
// give index 2; a drop past all centres gives the count, which appends.
int SECCustomToolBar::dropIndex(const QPoint& position) const {
    const QList<QAction*> present = actions();
    for (int i = 0; i < present.size(); ++i) {
        const QRect area = actionGeometry(present.at(i));
        const bool before = orientation() == Qt::Horizontal ? position.x() < area.center().x()
                                                            : position.y() < area.center().y();
        if (before)
            return i;
    }
    return int(present.size());
}

void SECCustomToolBar::dragEnterEvent(QDragEnterEvent* event) {
    // Accepts only while customizing, and only a payload with a nonzero command id.
    if (manager_.customizing() && commandOfDrag(event->mimeData()))
        event->acceptProposedAction();
}

// Repeats the test on every move so the drag stays accepted over the bar.
void SECCustomToolBar::dragMoveEvent(QDragMoveEvent* event) {
    if (manager_.customizing() && commandOfDrag(event->mimeData()))
        event->acceptProposedAction();
}

void SECCustomToolBar::dropEvent(QDropEvent* event) {
    const int command = commandOfDrag(event->mimeData());
    // Drops made outside customizing, or carrying no command, are ignored and left unaccepted.
    if (!manager_.customizing() || !command)
        return;
    // A command already on this bar is not added a second time.
    insertButton(dropIndex(event->position().toPoint()), command);
    event->acceptProposedAction();
}

// While customizing, pressing a button and moving the mouse picks it up:
// dropped on a toolbar it lands there, dropped anywhere else it is gone.
// With tooltips switched off the buttons' tooltip requests end here.
bool SECCustomToolBar::eventFilter(QObject* watched, QEvent* event) {
    // The tooltip test comes before the customizing test, so tooltips are suppressed whether or
    // not the sheet is open.
    if (event->type() == QEvent::ToolTip && !manager_.toolTips())
        return true;
    if (!manager_.customizing())
        return false;
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        // Remembers where the press happened as the origin for the drag threshold.
        pressPosition_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        return true;  // no command runs while customizing
    }
    // Release is swallowed too, so a press and release without movement never triggers the
    // command.
    if (event->type() == QEvent::MouseButtonRelease)
        return true;
    if (event->type() == QEvent::MouseMove) {
        const QPoint now = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The drag starts once the mouse has moved 4 pixels in Manhattan distance, for example 3
        // right and 1 down.
        if ((now - pressPosition_).manhattanLength() >= 4)
            dragButtonAway(button->defaultAction());
        return true;
    }
    return false;
}

// The button leaves the bar before the drag runs. If the drop lands on a toolbar, insertButton
// puts it back there; otherwise it stays removed.
void SECCustomToolBar::dragButtonAway(QAction* action) {
    const int command = CommandRouter::commandId(action);
    removeAction(action);
    auto* mime = new QMimeData;
    // The payload is the command id as decimal text, which commandOfDrag parses.
    mime->setData(kCommandButtonMime, QByteArray::number(command));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(manager_.image(command));
    // exec blocks until the drop ends.
    drag->exec(Qt::MoveAction);
}

// ---- SECToolBarManager ------------------------------------------------------

SECToolBarManager::SECToolBarManager(QMainWindow& frame, CommandRouter& router)
    : QObject(&frame), frame_(frame), router_(router) {}

// Keeps each image for drag pixmaps and sets it as the icon of the command's action.
void SECToolBarManager::loadImages(const QHash<int, QPixmap>& images) {
    for (auto it = images.begin(); it != images.end(); ++it) {
        images_.insert(it.key(), it.value());
        router_.action(it.key())->setIcon(QIcon(it.value()));
    }
}

void SECToolBarManager::defineToolBar(const ToolBarDef& definition) {
    // Definitions are only recorded here. createDefaultToolBars builds them and resetToolBar reads
    // their button lists.
    definitions_.append(definition);
}

SECCustomToolBar* SECToolBarManager::createToolBar(int id, const QString& title,
                                                   const QList<int>& buttons,
                                                   Qt::ToolBarArea area) {
    // The frame becomes the parent, which is why toolBars finds the bar among the frame's direct
    // children.
    auto* toolBar = new SECCustomToolBar(id, title, *this, &frame_);
    frame_.addToolBar(area, toolBar);
    toolBar->setButtons(buttons);
    // This also covers an empty button list, where insertButton never runs and so never applied
    // the look.
    toolBar->applyLook();
    return toolBar;
}

void SECToolBarManager::placeDefault(SECCustomToolBar* toolBar, const ToolBarDef& definition) {
    toolBar->setAllowedAreas(definition.allowed);
    // A neighbour keeps the row; without one the bar starts its own row.
    if (!definition.neighbourId && !toolBars().isEmpty() && toolBars().first() != toolBar)
        frame_.insertToolBarBreak(toolBar);
}

void SECToolBarManager::createDefaultToolBars() {
    // Builds the bars in definition order, which matters because placeDefault compares each bar
    // against the first bar found.
    for (const ToolBarDef& definition : std::as_const(definitions_)) {
        SECCustomToolBar* toolBar =
            createToolBar(definition.id, definition.title, definition.buttons, definition.area);
        placeDefault(toolBar, definition);
    }
}

QList<SECCustomToolBar*> SECToolBarManager::toolBars() const {
    // Only direct children of the frame count, in the frame's child order.
    return frame_.findChildren<SECCustomToolBar*>(QString(), Qt::FindDirectChildrenOnly);
}

// Linear search by id; returns nullptr when no bar has that id.
SECCustomToolBar* SECToolBarManager::toolBar(int id) const {
    for (SECCustomToolBar* toolBar : toolBars()) {
        if (toolBar->barId() == id)
            return toolBar;
    }
    return nullptr;
}

SECCustomToolBar* SECToolBarManager::newToolBar(const QString& title) {
    // Searches for an unused id from kFirstUserToolBarId upward. A result of 0 means none was
    // found, and then no toolbar is made.
    const int id = control_bar::findFreeId(frame_, kFirstUserToolBarId);
    if (!id)
        return nullptr;
    // New bars start empty, in the top area.
    return createToolBar(id, title, {}, Qt::TopToolBarArea);
}

void SECToolBarManager::resetToolBar(SECCustomToolBar* toolBar) {
    // The first definition with the bar's id wins.
    for (const ToolBarDef& definition : std::as_const(definitions_)) {
        if (definition.id == toolBar->barId()) {
            toolBar->setButtons(definition.buttons);
            return;
        }
    }
    // No definition matches, so this is a user toolbar and it ends up empty.
    toolBar->setButtons({});
}

void SECToolBarManager::applyLookToAll() {
    for (SECCustomToolBar* toolBar : toolBars())
        toolBar->applyLook();
}

void SECToolBarManager::enableGrippers(bool on) {
    grippers_ = on;
    applyLookToAll();
}

// No restyle is needed because eventFilter reads this switch on each tooltip event.
void SECToolBarManager::setToolTips(bool on) {
    toolTips_ = on;
}

void SECToolBarManager::setCoolLook(bool on) {
    coolLook_ = on;
    applyLookToAll();
}

void SECToolBarManager::setLargeButtons(bool on) {
    largeButtons_ = on;
    applyLookToAll();
}

void SECToolBarManager::saveState(QSettings& store, const QString& base) const {
    store.beginGroup(base + QStringLiteral("-ToolBarManager"));
    // Clearing the whole group first means a save with fewer toolbars leaves no old ToolBar<n>
    // keys behind.
    store.remove(QString());  // drop the records of toolbars that no longer exist
    // Switches are stored as 0 or 1.
    store.setValue(QStringLiteral("ToolTips"), int(toolTips_));
    store.setValue(QStringLiteral("CoolLook"), int(coolLook_));
    store.setValue(QStringLiteral("LargeButtons"), int(largeButtons_));
    const QList<SECCustomToolBar*> all = toolBars();
    store.setValue(QStringLiteral("ToolBars"), int(all.size()));
    // n follows the order of toolBars(), so the numbering, not the id, fixes the order in which
    // loadState rebuilds the bars.
    for (int n = 0; n < all.size(); ++n) {
        const QString prefix = QStringLiteral("ToolBar%1-").arg(n);
        store.setValue(prefix + QStringLiteral("ID"), all[n]->barId());
        store.setValue(prefix + QStringLiteral("Title"), all[n]->windowTitle());
        store.setValue(prefix + QStringLiteral("Buttons"), joinIds(all[n]->buttons()));
    }
    store.endGroup();
}

void SECToolBarManager::removeToolBars() {
    for (SECCustomToolBar* toolBar : toolBars()) {
        frame_.removeToolBar(toolBar);
        // toolBars() returned its own list, so deleting bars during the loop does not disturb the
        // iteration.
        delete toolBar;
    }
}

bool SECToolBarManager::loadState(QSettings& store, const QString& base) {
    store.beginGroup(base + QStringLiteral("-ToolBarManager"));
    // A value of -1 marks a store with no toolbar set; the switches and current bars are then left
    // alone.
    const int count = store.value(QStringLiteral("ToolBars"), -1).toInt();
    if (count >= 0) {
        // A missing switch falls back to tooltips on, cool look on and large buttons off.
        toolTips_ = store.value(QStringLiteral("ToolTips"), 1).toInt() != 0;
        coolLook_ = store.value(QStringLiteral("CoolLook"), 1).toInt() != 0;
        largeButtons_ = store.value(QStringLiteral("LargeButtons"), 0).toInt() != 0;
        // All current bars go before the stored ones are built, so toolBar(id) below sees only the
        // bars restored so far.
        removeToolBars();
        for (int n = 0; n < count; ++n) {
            const QString prefix = QStringLiteral("ToolBar%1-").arg(n);
            const int id = store.value(prefix + QStringLiteral("ID")).toInt();
            // toolBar(id) catches a second record that repeats an id already restored.
            if (id <= 0 || toolBar(id))
                continue;  // a damaged record: skip it rather than clash
            // Each restored bar goes to the top area, and createToolBar applies the switches just
            // loaded to it.
            createToolBar(id, store.value(prefix + QStringLiteral("Title")).toString(),
                          splitIds(store.value(prefix + QStringLiteral("Buttons")).toString()),
                          Qt::TopToolBarArea);
        }
    }
    store.endGroup();
    // Returns true whenever a count was stored, even if every record was skipped.
    return count >= 0;
}
