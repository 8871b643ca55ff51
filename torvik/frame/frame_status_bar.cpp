// frame_status_bar.cpp - the message pane and the indicator panes.
#include "frame_status_bar.h"

#include "keyboard_locks.h"
#include "resource_ids.h"
#include "string_table.h"

#include <QFileInfo>
#include <QLabel>

FrameStatusBar::FrameStatusBar(QWidget* parent)
    : QStatusBar(parent),
      ready_(new QLabel(res::loadString(res::kStrReady), this)),
      logFile_(new QLabel(this)) {
    setObjectName(QStringLiteral("Bar%1").arg(res::kStatusBar));
    // The stretch factor 1 lets the message pane take the width the permanent panes leave.
    addWidget(ready_, 1);  // shown whenever no prompt is
    logFile_->setObjectName(QStringLiteral("LogFilePane"));
    logFile_->hide();
    // Added before the indicator panes, so it sits to their left; hidden until showLogFile gets a
    // path.
    addPermanentWidget(logFile_);
    addPane(res::kPanePosition, res::loadString(res::kStrPositionSizer));
    addPane(res::kPaneCaps, QStringLiteral("CAP"));
    addPane(res::kPaneNum, QStringLiteral("NUM"));
    addPane(res::kPaneScroll, QStringLiteral("SCRL"));
    addPane(res::kPaneOverwrite, QStringLiteral("OVR"));
}

void FrameStatusBar::addPane(int indicatorId, const QString& sizer) {
    auto* pane = new QLabel(this);
    pane->setObjectName(QStringLiteral("Pane%1").arg(indicatorId));
    pane->setAlignment(Qt::AlignCenter);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The width of the sizer text in the pane's font plus 8 pixels, so the pane keeps its width
    // while its text comes and goes; the pane itself starts empty.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(sizer) + 8);
    addPermanentWidget(pane);
    panes_.insert(indicatorId, pane);
}

void FrameStatusBar::setPaneText(int indicatorId, const QString& text) {
    // An unknown id finds no label and changes nothing; equal text is not set again.
    if (QLabel* label = pane(indicatorId); label && label->text() != text)
        label->setText(text);
}

void FrameStatusBar::updatePane(int indicatorId, bool enabled,
                                const std::optional<QString>& text) {
    // Given text is remembered even when the pane is disabled; enabling it later without text
    // shows the remembered one, or an empty string if none was ever given.
    if (text)
        paneTexts_[indicatorId] = *text;
    setPaneText(indicatorId, enabled ? paneTexts_.value(indicatorId) : QString());
}

void FrameStatusBar::showLocks(const LockState& locks) {
    setPaneText(res::kPaneCaps, locks.caps ? QStringLiteral("CAP") : QString());
    setPaneText(res::kPaneNum, locks.num ? QStringLiteral("NUM") : QString());
    setPaneText(res::kPaneScroll, locks.scroll ? QStringLiteral("SCRL") : QString());
}

void FrameStatusBar::showLogFile(const QString& path) {
    logFile_->setText(QStringLiteral("Logging to %1").arg(QFileInfo(path).fileName()));
    logFile_->setToolTip(path);
    // An empty path hides the pane.
    logFile_->setVisible(!path.isEmpty());
}

QString FrameStatusBar::messagePaneText() const {
    // The temporary message when one shows, else the ready text.
    return currentMessage().isEmpty() ? ready_->text() : currentMessage();
}

QString FrameStatusBar::statusTipFor(const QString& prompt) {
    // An empty prompt comes back as a single space, never as an empty string.
    return prompt.isEmpty() ? QStringLiteral(" ") : prompt;
}
