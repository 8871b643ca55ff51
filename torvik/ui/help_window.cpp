// help_window.cpp - finding and showing the user guide.
#include "help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// One help window is shared by all callers. The QPointer turns null once that window, deleted on
// close, is gone, so the next call builds a new one.
QPointer<HelpWindow> helpWindow;

}  // namespace

// Tries the installed guide relative to the program's directory first, then the path given by the
// TORVIK_SOURCE_DOCS macro; returns empty when neither file exists.
QString HelpWindow::guidePath() {
    const QString programDir = QCoreApplication::applicationDirPath();
    const QStringList candidates = {
        programDir + QStringLiteral("/../share/torvik/guide/index.html"),
        QStringLiteral(TORVIK_SOURCE_DOCS "/index.html"),
    };
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return QDir::cleanPath(candidate);
    }
    return {};
}

HelpWindow::HelpWindow(const QString& startPage, QWidget* owner)
    : QWidget(owner, Qt::Window), browser_(new QTextBrowser(this)) {
    setWindowTitle(tr("Torvik Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    browser_->setOpenExternalLinks(true);
    browser_->setSource(QUrl::fromLocalFile(startPage));
    auto* back = new QPushButton(tr("&Back"), this);
    auto* home = new QPushButton(tr("&Contents"), this);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(home, &QPushButton::clicked, browser_, &QTextBrowser::home);
    // Back is enabled only while the browser has history to go back to.
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    back->setEnabled(false);
    auto* bar = new QHBoxLayout;
    bar->addWidget(back);
    bar->addWidget(home);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(browser_);
    resize(760, 560);
}

bool HelpWindow::showGuide(QWidget* owner, const QString& anchor) {
    const QString start = guidePath();
    if (start.isEmpty())
        return false;
    // owner is used only when the window is first made; later calls reuse the existing window.
    if (!helpWindow)
        helpWindow = new HelpWindow(start, owner);
    // Each call returns to the start page before scrolling to the anchor.
    helpWindow->browser()->home();
    if (!anchor.isEmpty())
        helpWindow->browser()->scrollToAnchor(anchor);
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
    return true;
}
