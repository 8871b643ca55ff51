// splash_wnd.cpp - the splash window.
#include "splash_wnd.h"

#include "pictures.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScreen>

namespace {

// Starts false, so ShowSplash does nothing until EnableSplash(true) has been called.
bool enabled = false;
// QPointer turns null once the splash is deleted on close, so the one-splash check in ShowSplash
// never tests a dead window.
QPointer<CSplashWnd> shown;

bool isClickOrKey(const QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        // Presses on a title bar or frame count as clicks too.
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
            return true;
        default:
            return false;
    }
}

}  // namespace

void CSplashWnd::EnableSplash(bool enable) {
    enabled = enable;
}

CSplashWnd* CSplashWnd::current() {
    return shown.data();
}

// The splash is a top-level window with no Qt parent; the given parent is only kept as owner_, to
// centre over and to watch for its Show event.
CSplashWnd::CSplashWnd(const QPixmap& picture, QWidget* parent)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      bitmap_(picture),
      owner_(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("CSplashWnd"));
    // The window is exactly the picture's size, so drawing the picture at 0,0 in paintEvent fills
    // it.
    setFixedSize(bitmap_.size());
    setCursor(Qt::ArrowCursor);
    if (owner_)
        owner_->installEventFilter(this);
}

// The owner is shown after the splash; the splash stays on top of it.
bool CSplashWnd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == owner_ && event->type() == QEvent::Show)
        raise();
    return QWidget::eventFilter(watched, event);
}

void CSplashWnd::ShowSplash(QWidget* parent) {
    if (!enabled || shown)
        return;
    const QPixmap picture = res::splashPicture();
    if (picture.isNull())
        return;  // no picture, no splash, no message
    auto* splash = new CSplashWnd(picture, parent);
    shown = splash;
    splash->centre();
    // One firing is enough, because timerEvent hides the splash and closing deletes it.
    splash->startTimer(kShowMilliseconds);
    splash->show();
    // repaint draws at once instead of waiting for the event loop, so the picture appears even
    // while start-up keeps the loop busy.
    splash->repaint();
}

void CSplashWnd::centre() {
    QRect over;
    if (owner_ && owner_->isVisible())
        over = owner_->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        over = screen->availableGeometry();
    // Centring example: a 1920x1080 screen at 0,0 has centre (959,539), and a 400x300 picture has
    // rect centre (199,149), so the splash moves to (760,390).
    move(over.center() - rect().center());
}

void CSplashWnd::HideSplash() {
    if (!shown)
        return;
    // The owner is read before shown is cleared; repainting it afterwards redraws the area the
    // splash covered.
    QWidget* owner = shown->owner_;
    shown->close();
    shown = nullptr;
    if (owner)
        owner->repaint();
}

bool CSplashWnd::FilterSplashMessage(QEvent* event) {
    if (!shown)
        return false;
    // A key is first offered to the shortcuts; claiming it here keeps a
    // shortcut from firing, so the key press itself arrives and is consumed.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    // Paint, timer, mouse-move and all other events pass on untouched.
    if (!isClickOrKey(event))
        return false;
    HideSplash();
    return true;
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, bitmap_);
}

void CSplashWnd::timerEvent(QTimerEvent*) {
    HideSplash();
}
