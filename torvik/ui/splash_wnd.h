// splash_wnd.h - CSplashWnd: the picture shown over the screen at start-up,
// gone after 5 seconds or at the first key press or mouse click, which it
// consumes (that key or click does nothing else).
//
// At most one splash exists. The application hands every event to
// FilterSplashMessage before it is delivered (see CTorvikApp).
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QEvent;

class CSplashWnd : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kShowMilliseconds = 5000;

    static void EnableSplash(bool enable);
    // Shows the splash centred on the screen (over the parent when it is
    // visible), unless disabled or already shown.
    static void ShowSplash(QWidget* parent);
    static void HideSplash();
    // The splash currently shown, or nullptr.
    static CSplashWnd* current();
    // True when the event was a key press or a mouse click that removed the
    // splash: the caller must then drop it.
    static bool FilterSplashMessage(QEvent* event);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    CSplashWnd(const QPixmap& picture, QWidget* parent);
    void centre();

    QPixmap bitmap_;
    QWidget* owner_;
};
