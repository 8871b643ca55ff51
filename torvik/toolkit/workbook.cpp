// workbook.cpp - the document area with its tabbed mode.
#include "workbook.h"

#include "worksheet.h"

#include <QChildEvent>
#include <QEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

SECWorkbook::SECWorkbook(QWidget* parent) : QMainWindow(parent), mdiArea_(new QMdiArea(this)) {
    setCentralWidget(mdiArea_);
    mdiArea_->setTabsClosable(true);
    mdiArea_->setTabsMovable(true);
    mdiArea_->setDocumentMode(true);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &SECWorkbook::windowListChanged);
    watchDocumentWindows();
}

// The document area and its windows go after this part of the frame and
// still report while they do.
SECWorkbook::~SECWorkbook() {
    disconnect(mdiArea_, nullptr, this, nullptr);
    for (QMdiSubWindow* window : mdiArea_->subWindowList())
        disconnect(window, nullptr, this, nullptr);
}

// The current window stays the active document window while another
// program, a dialog or a floating bar has the focus, as in the classic
// frames.
QMdiSubWindow* SECWorkbook::activeDocumentWindow() const {
    return mdiArea_->currentSubWindow();
}

ViewTarget* SECWorkbook::activeView() const {
    auto* window = qobject_cast<SECWorksheet*>(activeDocumentWindow());
    return window ? window->activeView() : nullptr;
}

int SECWorkbook::documentWindowCount() const {
    return int(mdiArea_->subWindowList().size());
}

void SECWorkbook::setTabbedMode(bool on) {
    mdiArea_->setViewMode(on ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    if (QLayout* frameLayout = layout())
        frameLayout->activate();
}

bool SECWorkbook::tabbedMode() const {
    return mdiArea_->viewMode() == QMdiArea::TabbedView;
}

QMdiSubWindow* SECWorkbook::addDocumentWindow(QWidget* view) {
    auto* window = new SECWorksheet;
    window->setWidget(view);
    window->setActiveView(dynamic_cast<ViewTarget*>(view));
    addDocumentWindow(window);
    return window;
}

// In tabbed mode an area that is not shown yet (a file named on the
// command line opens before the frame appears) never makes a window added
// to it the current one, so no command would reach it. A window added in
// window mode and then switched to tabs becomes current, and its tab fills
// the area.
void SECWorkbook::addDocumentWindow(SECWorksheet* window) {
    const bool tabsLater = tabbedMode() && !mdiArea_->isVisible();
    if (tabsLater)
        mdiArea_->setViewMode(QMdiArea::SubWindowView);
    mdiArea_->addSubWindow(window);
    connect(window, &QWidget::windowTitleChanged, this, &SECWorkbook::windowListChanged);
    window->show();
    if (tabsLater)
        mdiArea_->setViewMode(QMdiArea::TabbedView);
}

bool SECWorkbook::closeAll() {
    if (documents_) {
        if (!documents_->saveAllModified())
            return false;
        documents_->closeAllDocuments();
    }
    mdiArea_->closeAllSubWindows();  // windows that show no document
    return mdiArea_->subWindowList().isEmpty();
}

// Document windows are children of the area's viewport; their arrival and
// departure is seen there, the count settles once the event is handled.
void SECWorkbook::watchDocumentWindows() {
    mdiArea_->viewport()->installEventFilter(this);
}

bool SECWorkbook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mdiArea_->viewport() &&
        (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)) {
        QTimer::singleShot(0, this, [this] {
            const int count = documentWindowCount();
            if (count != lastCount_) {
                lastCount_ = count;
                emit documentWindowsChanged(count);
            }
            emit windowListChanged();
        });
    }
    return QMainWindow::eventFilter(watched, event);
}
