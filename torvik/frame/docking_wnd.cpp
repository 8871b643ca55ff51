// docking_wnd.cpp - the "Docking Window" bar.
#include "docking_wnd.h"

#include "resource_ids.h"

#include <QPlainTextEdit>
#include <QTabWidget>

CDockingWnd::CDockingWnd(const QString& title, QWidget* parent)
    : QDockWidget(title, parent), tabs_(new QTabWidget(this)) {
    tabs_->setObjectName(QStringLiteral("TabWindow%1").arg(res::kTabWindow));
    for (int tab = 0; tab < 2; ++tab) {
        auto* text = new QPlainTextEdit(tabs_);
        text->setObjectName(QStringLiteral("Text%1").arg(kFirstTextId + tab));
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        tabs_->addTab(text, tr("Tab %1").arg(tab + 1));
    }
    tabs_->setCurrentIndex(0);
    setWidget(tabs_);  // the dock keeps it filling the bar's inner rectangle
}
