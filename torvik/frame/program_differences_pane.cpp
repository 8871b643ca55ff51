// program_differences_pane.cpp - the pane of the board program's differences.
#include "program_differences_pane.h"

#include "terminal_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column indices follow the order of the header labels set in the constructor: Line, Source,
// Board.
enum Column { kNumberColumn, kSourceColumn, kBoardColumn };

// An empty string is shown as kMissing. Any other line is passed as raw bytes with its length to
// TerminalText for display.
QString shown(const std::string& line) {
    if (line.empty())
        return QString::fromLatin1(ProgramDifferencesPane::kMissing);
    return TerminalText().decode(line.data(), int(line.size()));
}

}  // namespace

ProgramDifferencesPane::ProgramDifferencesPane(QWidget* parent)
    : QDockWidget(QStringLiteral("Board program"), parent) {
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    heading_ = new QLabel(body);
    table_ = new QTreeWidget(body);
    table_->setObjectName(QStringLiteral("differences"));
    table_->setRootIsDecorated(false);
    table_->setUniformRowHeights(true);
    table_->setHeaderLabels(
        {QStringLiteral("Line"), QStringLiteral("Source"), QStringLiteral("Board")});
    table_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(heading_);
    layout->addWidget(table_);
    setWidget(body);
    // The line number is read back from the UserRole data stored in showDifferences, not parsed
    // from the column text.
    connect(table_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        emit lineActivated(item->data(kNumberColumn, Qt::UserRole).toLongLong());
    });
}

void ProgramDifferencesPane::showDifferences(
    const QString& file, const std::vector<board_program::Difference>& differences) {
    heading_->setText(QStringLiteral("Where the board's program differs from %1:").arg(file));
    // clear() deletes the earlier rows, so each call replaces the list rather than adding to it.
    // New items parented to table_ are appended in the order of differences.
    table_->clear();
    for (const board_program::Difference& difference : differences) {
        auto* item = new QTreeWidgetItem(table_);
        item->setText(kNumberColumn, QString::number(difference.number));
        // Keeping the number as qlonglong data lets the activation handler return it exactly,
        // whatever the displayed text looks like.
        item->setData(kNumberColumn, Qt::UserRole, qlonglong(difference.number));
        item->setText(kSourceColumn, shown(difference.source));
        item->setText(kBoardColumn, shown(difference.board));
    }
}

QString ProgramDifferencesPane::heading() const {
    return heading_->text();
}
