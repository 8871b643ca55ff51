// static_link.cpp - the hyperlink label.
#include "static_link.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

CStaticLink::CStaticLink(const QString& target, QWidget* parent) : QLabel(parent), target_(target) {
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
    // Plain text shows a target or text containing markup characters literally.
    setTextFormat(Qt::PlainText);
    applyColor();
}

void CStaticLink::applyColor() {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color_);
    setPalette(colours);
}

bool CStaticLink::navigate() {
    // An empty target takes the label's text and keeps it, so later text changes do not move the
    // link.
    if (target_.isEmpty())
        target_ = text();
    if (target_.isEmpty())
        return false;
    // fromUserInput turns a bare host name into an http URL and a local path into a file URL.
    const bool opened = QDesktopServices::openUrl(QUrl::fromUserInput(target_));
    if (opened) {
        // The colour only ever moves to visited, and nothing here sets it back.
        color_ = kVisited;
        applyColor();
        update();
    } else {
        QApplication::beep();
    }
    emit navigated(opened);
    return opened;
}

void CStaticLink::mousePressEvent(QMouseEvent* event) {
    // Other mouse buttons do nothing.
    if (event->button() == Qt::LeftButton)
        navigate();
}
