// customize_sheet.cpp - the toolbar list page and the command page.
#include "customize_sheet.h"

#include "command_router.h"
#include "toolbar_manager.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDrag>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Buttons fill the grid row by row: the command at index 10 goes to row 1, column 2.
constexpr int kButtonsPerRow = 8;

// A button of the command page: shows a command and can be dragged onto a
// toolbar, but does not run the command.
class CommandButton : public QToolButton {
  public:
    // Without an image the button shows the action text up to its tab with the '&' marks removed,
    // so "&Open\tCtrl+O" becomes "Open".
    CommandButton(int command, QAction* action, const QPixmap& image, QWidget* parent)
        : QToolButton(parent), command_(command) {
        if (image.isNull())
            setText(action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')));
        else
            setIcon(QIcon(image));
        setToolTip(action->toolTip());
        setToolButtonStyle(image.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    }

  protected:
    // The base handler is not called, so the button is never pressed down and a click never runs
    // the command; only the press point is recorded for the drag.
    void mousePressEvent(QMouseEvent* event) override {
        pressPosition_ = event->position().toPoint();
    }
    // A move of less than 4 pixels in Manhattan length from the press point is ignored; beyond
    // that, a drag carries the command id as decimal text under kCommandButtonMime, and exec
    // blocks until it is dropped or cancelled.
    void mouseMoveEvent(QMouseEvent* event) override {
        if ((event->position().toPoint() - pressPosition_).manhattanLength() < 4)
            return;
        auto* mime = new QMimeData;
        mime->setData(kCommandButtonMime, QByteArray::number(command_));
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        if (!icon().isNull())
            drag->setPixmap(icon().pixmap(16, 15));
        drag->exec(Qt::CopyAction);
    }

  private:
    // The command id the drag carries; it may differ from the id in the shown action's data only
    // if the caller passes a mismatched pair.
    int command_;
    QPoint pressPosition_;
};

}  // namespace

// The Close button has the reject role, so its rejected signal is routed to accept and closing
// through it ends the dialog as accepted.
SECCustomizeSheet::SECCustomizeSheet(const QString& title, const QString& commandPageTitle,
                                     SECToolBarManager& manager, QWidget* parent)
    : QDialog(parent), manager_(manager) {
    setWindowTitle(title);
    pages_ = new QTabWidget(this);
    pages_->addTab(buildToolBarPage(), tr("Toolbars"));
    pages_->addTab(buildCommandPage(commandPageTitle), commandPageTitle);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);
    resize(440, 340);
}

// Clears the customizing state again for a sheet that is deleted without having gone through
// hideEvent.
SECCustomizeSheet::~SECCustomizeSheet() {
    manager_.setCustomizing(false);
}

// The toolbars are being customized exactly while the sheet is shown: it
// ends as the sheet goes away, not when it is deleted later, for the frame
// stores its layout right after closing the sheet.
void SECCustomizeSheet::showEvent(QShowEvent* event) {
    manager_.setCustomizing(true);
    QDialog::showEvent(event);
}

void SECCustomizeSheet::hideEvent(QHideEvent* event) {
    manager_.setCustomizing(false);
    QDialog::hideEvent(event);
}

QWidget* SECCustomizeSheet::buildToolBarPage() {
    auto* page = new QWidget;
    toolBarList_ = new QListWidget(page);
    // The list is filled before itemChanged is connected, and the fill blocks signals itself, so
    // setting the initial check marks toggles no toolbar.
    fillToolBarList();
    connect(toolBarList_, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { toolBarChecked(toolBarList_->row(item)); });

    auto* toolTips = new QCheckBox(tr("&Show Tooltips"), page);
    auto* coolLook = new QCheckBox(tr("C&ool Look"), page);
    auto* large = new QCheckBox(tr("&Large Buttons"), page);
    // The boxes take the manager's current values before their toggled signals are connected, so
    // this initial setChecked does not call the setters back.
    toolTips->setChecked(manager_.toolTips());
    coolLook->setChecked(manager_.coolLook());
    large->setChecked(manager_.largeButtons());
    connect(toolTips, &QCheckBox::toggled, &manager_, &SECToolBarManager::setToolTips);
    connect(coolLook, &QCheckBox::toggled, &manager_, &SECToolBarManager::setCoolLook);
    connect(large, &QCheckBox::toggled, &manager_, &SECToolBarManager::setLargeButtons);

    auto* newButton = new QPushButton(tr("&New..."), page);
    auto* resetButton = new QPushButton(tr("&Reset"), page);
    connect(newButton, &QPushButton::clicked, this, &SECCustomizeSheet::newToolBar);
    connect(resetButton, &QPushButton::clicked, this, &SECCustomizeSheet::resetSelected);

    auto* side = new QVBoxLayout;
    side->addWidget(newButton);
    side->addWidget(resetButton);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(toolBarList_);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(tr("Toolbars:"), page));
    layout->addLayout(top);
    layout->addWidget(toolTips);
    layout->addWidget(coolLook);
    layout->addWidget(large);
    return page;
}

void SECCustomizeSheet::fillToolBarList() {
    // Signals are blocked so each setCheckState does not reach toolBarChecked; row n of the list
    // stands for toolBars()[n], which toolBarChecked and resetSelected rely on.
    const QSignalBlocker quiet(toolBarList_);
    toolBarList_->clear();
    for (SECCustomToolBar* toolBar : manager_.toolBars()) {
        auto* item = new QListWidgetItem(toolBar->windowTitle(), toolBarList_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(toolBar->isHidden() ? Qt::Unchecked : Qt::Checked);
    }
}

// The toolbar is looked up again by row in the manager's current list; a row outside that list is
// ignored.
void SECCustomizeSheet::toolBarChecked(int row) {
    const QList<SECCustomToolBar*> all = manager_.toolBars();
    if (row >= 0 && row < all.size())
        all[row]->setVisible(toolBarList_->item(row)->checkState() == Qt::Checked);
}

void SECCustomizeSheet::newToolBar() {
    bool ok = false;
    // The suggested name counts the existing toolbars: with three, "Toolbar 4" is proposed; a
    // cancel or a name of only blanks ends without creating anything, and the name is passed on
    // trimmed.
    const QString title =
        QInputDialog::getText(this, tr("New Toolbar"), tr("Toolbar name:"), QLineEdit::Normal,
                              tr("Toolbar %1").arg(manager_.toolBars().size() + 1), &ok);
    if (!ok || title.trimmed().isEmpty())
        return;
    // A null result leaves everything as it was; on success the list is rebuilt and its last row
    // selected as the new toolbar.
    if (SECCustomToolBar* created = manager_.newToolBar(title.trimmed())) {
        created->show();
        fillToolBarList();
        toolBarList_->setCurrentRow(toolBarList_->count() - 1);
    }
}

// With nothing selected the row is -1 and nothing is reset.
void SECCustomizeSheet::resetSelected() {
    const int row = toolBarList_->currentRow();
    const QList<SECCustomToolBar*> all = manager_.toolBars();
    if (row >= 0 && row < all.size())
        manager_.resetToolBar(all[row]);
}

QWidget* SECCustomizeSheet::buildGroupButtons(const QList<int>& commands) {
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    for (int i = 0; i < commands.size(); ++i) {
        const int command = commands[i];
        // The router's shared action lends only its text and tooltip; the button is not connected
        // to it.
        auto* button = new CommandButton(command, manager_.router().action(command),
                                         manager_.image(command), panel);
        grid->addWidget(button, i / kButtonsPerRow, i % kButtonsPerRow);
    }
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->setSpacing(2);
    return panel;
}

QWidget* SECCustomizeSheet::buildCommandPage(const QString& title) {
    auto* page = new QWidget;
    groupList_ = new QListWidget(page);
    groupButtons_ = new QStackedWidget(page);
    // List row n and stacked page n come from the same group, so currentRowChanged can pass the
    // row straight on as the page index.
    for (const ButtonGroup& group : manager_.buttonGroups()) {
        groupList_->addItem(group.title);
        groupButtons_->addWidget(buildGroupButtons(group.commands));
    }
    connect(groupList_, &QListWidget::currentRowChanged, groupButtons_,
            &QStackedWidget::setCurrentIndex);
    // Selecting row 0 after the connection shows the first group's buttons; with no groups the
    // list stays empty and nothing is shown.
    groupList_->setCurrentRow(0);
    groupList_->setMaximumWidth(120);

    auto* columns = new QHBoxLayout;
    columns->addWidget(groupList_);
    columns->addWidget(groupButtons_, 1);
    auto* layout = new QVBoxLayout(page);
    auto* hint = new QLabel(tr("Drag a button onto a toolbar to add it there; drag a toolbar "
                               "button off its toolbar to remove it."),
                            page);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addLayout(columns);
    page->setWindowTitle(title);
    return page;
}
