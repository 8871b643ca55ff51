// program_pictures.cpp - draws the program icon and the splash picture: a
// small control board (a green circuit board with a processor and pins).
#include "pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace res {
namespace {

const QColor kBoardGreen(24, 110, 60);
const QColor kChip(35, 35, 40);
const QColor kPin(210, 180, 90);

// A control board filling `area`: board, processor with pins, a connector.
void drawBoard(QPainter& p, const QRectF& area) {
    // Everything is laid out on a grid of 32 units across the area, so one drawing scales to any
    // size. At 16 pixels a unit is 0.5; in the 170-pixel splash area it is 5.3125.
    const qreal unit = area.width() / 32.0;
    p.setPen(QPen(kBoardGreen.darker(140), unit * 0.6));
    p.setBrush(kBoardGreen);
    // The board is inset 1 unit at the sides and 4 at the top and bottom, so it is 30 by 24 units,
    // wider than tall.
    p.drawRoundedRect(area.adjusted(unit, unit * 4, -unit, -unit * 4), unit * 2, unit * 2);
    const QRectF chip(area.x() + unit * 9, area.y() + unit * 9, unit * 14, unit * 14);
    p.setPen(Qt::NoPen);
    p.setBrush(kPin);
    // There are five pins above the chip and five below it, at 10.5, 13, 15.5, 18 and 20.5 units.
    // Each is one unit wide, so the last ends at 21.5, within the chip's span of 9 to 23.
    for (int i = 0; i < 5; ++i) {
        const qreal offset = unit * (10.5 + 2.5 * i);
        p.drawRect(QRectF(area.x() + offset, chip.top() - unit * 2, unit, unit * 2));
        p.drawRect(QRectF(area.x() + offset, chip.bottom(), unit, unit * 2));
    }
    p.setBrush(kChip);
    p.drawRoundedRect(chip, unit, unit);
    p.setPen(QColor(230, 230, 230));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // At small sizes the scaled letter would be too small: at 16 pixels unit * 8 is 4, so 6 is
    // used.
    font.setPixelSize(qMax(6, int(unit * 8)));
    p.setFont(font);
    p.drawText(chip, Qt::AlignCenter, QStringLiteral("B"));
}

// Nine faint white tracks (alpha 28) start 28 pixels apart from y 40. Each drops 24 pixels along a
// diagonal whose start moves 12 pixels right per track, and has a round pad where it bends.
void drawTracks(QPainter& p) {
    p.setPen(QPen(QColor(255, 255, 255, 28), 3));
    for (int i = 0; i < 9; ++i) {
        const int y = 40 + i * 28;
        QPainterPath track;
        track.moveTo(0, y);
        track.lineTo(150 + i * 12, y);
        track.lineTo(180 + i * 12, y + 24);
        track.lineTo(kSplashWidth, y + 24);
        p.drawPath(track);
        p.drawEllipse(QPointF(180 + i * 12, y + 24), 4, 4);
    }
}

}  // namespace

QPixmap programIconPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Antialiasing matters here because unit makes most coordinates fractional.
    painter.setRenderHint(QPainter::Antialiasing);
    drawBoard(painter, QRectF(0, 0, size, size));
    return pixmap;
}

QIcon programIcon() {
    QIcon icon;
    // The icon holds four sizes so QIcon can pick the one nearest to what is asked for.
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(programIconPixmap(size));
    return icon;
}

QPixmap splashPicture() {
    // The picture is not filled first because the gradient fillRect below covers every pixel.
    QPixmap picture(kSplashWidth, kSplashHeight);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kSplashHeight);
    sky.setColorAt(0, QColor(16, 36, 80));
    sky.setColorAt(1, QColor(6, 14, 36));
    p.fillRect(picture.rect(), sky);
    drawTracks(p);
    drawBoard(p, QRectF(330, 60, 170, 170));

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setBold(true);
    title.setPixelSize(64);
    p.setFont(title);
    p.setPen(QColor(240, 240, 240));
    p.drawText(QRect(32, 70, 300, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Torvik"));

    QFont text(QStringLiteral("DejaVu Sans"));
    text.setPixelSize(15);
    p.setFont(text);
    p.setPen(QColor(190, 210, 240));
    p.drawText(QRect(36, 150, 300, 60), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("BASIC editor and terminal\nfor Marovex control boards"));
    p.setPen(QColor(150, 170, 200));
    p.drawText(QRect(36, 262, 300, 24), Qt::AlignLeft, QStringLiteral("Version 1.20"));
    p.setPen(QPen(QColor(90, 140, 220), 2));
    p.setBrush(Qt::NoBrush);
    // The rectangle is inset by one pixel so the whole two-pixel border stays inside the picture.
    p.drawRect(picture.rect().adjusted(1, 1, -1, -1));
    return picture;
}

}  // namespace res
