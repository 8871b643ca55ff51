// workbook.cpp - the document area with its tabbed mode.
#include "workbook.h"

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
    watchDocumentWindows();
}

QMdiSubWindow* SECWorkbook::activeDocumentWindow() const {
    return mdiArea_->activeSubWindow();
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
    QMdiSubWindow* window = mdiArea_->addSubWindow(view);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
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
        });
    }
    return QMainWindow::eventFilter(watched, event);
}
