// static_link.h - CStaticLink: a text label that behaves as a hyperlink.
//
// Blue and underlined until the link has been opened once, purple after;
// the hand cursor over it; a click opens the target with the desktop's
// default handler, or beeps when that fails.
#pragma once

#include <QColor>
#include <QLabel>

class CStaticLink : public QLabel {
    Q_OBJECT
  public:
    static inline const QColor kUnvisited{0, 0, 255};
    static inline const QColor kVisited{128, 0, 128};

    explicit CStaticLink(const QString& target = {}, QWidget* parent = nullptr);

    QString target() const { return target_; }
    void setTarget(const QString& target) { target_ = target; }
    QColor color() const { return color_; }

    // Opens the target (the label's text when no target was given); false
    // when there is nothing to open or the desktop could not open it.
    bool navigate();

  signals:
    void navigated(bool opened);

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void applyColor();

    QString target_;
    QColor color_ = kUnvisited;
};
