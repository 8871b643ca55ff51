// button_images.cpp - draws the 16 by 15 toolbar button images. Each image
// is a small pictogram in a few flat colours on a transparent background.
#include "pictures.h"
#include "resource_ids.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <map>

namespace res {
namespace {

const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kFolder(230, 190, 60);
const QColor kBlue(30, 80, 200);
const QColor kRed(200, 30, 30);
const QColor kGreen(20, 140, 60);
const QColor kGrey(150, 150, 150);

// Draws a sheet from (x, y) to (x + w, y + h) with its top-right corner cut 3 pixels deep, then
// the two fold lines of that corner. For example, drawNew's page(p, 3, 1, 10, 13) spans columns 3
// to 13 and rows 1 to 14 of the 16 by 15 image.
void page(QPainter& p, int x, int y, int w, int h) {
    QPolygon outline({QPoint(x, y), QPoint(x + w - 3, y), QPoint(x + w, y + 3),
                      QPoint(x + w, y + h), QPoint(x, y + h)});
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawPolygon(outline);
    p.drawLine(x + w - 3, y, x + w - 3, y + 3);
    p.drawLine(x + w - 3, y + 3, x + w, y + 3);
}

// Fill only, with no pen, so the triangle's corners stay on the given points.
void triangle(QPainter& p, const QColor& colour, QPoint a, QPoint b, QPoint c) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygon({a, b, c}));
}

// Draws count grey rows two pixels apart from row y. For example, count 3 at y 4 gives rows 4, 6
// and 8.
void textLines(QPainter& p, int x, int y, int w, int count) {
    p.setPen(kGrey);
    for (int i = 0; i < count; ++i)
        p.drawLine(x, y + 2 * i, x + w, y + 2 * i);
}

// A curved two-pixel shaft with a triangular head at its upper end. toLeft mirrors every x about
// the middle, because each pair sums to 15 (2 and 13, 9 and 6, 11 and 4, 14 and 1). Undo uses the
// left arrow and Redo the right one.
void arrow(QPainter& p, bool toLeft) {
    QPainterPath path;
    path.moveTo(toLeft ? 13 : 2, 12);
    path.cubicTo(toLeft ? 13 : 2, 4, toLeft ? 6 : 9, 3, toLeft ? 4 : 11, 6);
    p.setPen(QPen(kBlue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    if (toLeft)
        triangle(p, kBlue, QPoint(1, 4), QPoint(7, 3), QPoint(5, 9));
    else
        triangle(p, kBlue, QPoint(14, 4), QPoint(8, 3), QPoint(10, 9));
}

// The lens and handle keep to the upper left, which leaves the lower-right corner free for
// smallArrow or another mark.
void magnifier(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(180, 220, 255));
    p.drawEllipse(1, 1, 8, 8);
    p.setPen(QPen(kInk, 2));
    p.drawLine(8, 8, 12, 12);
}

void flag(QPainter& p) {
    p.setPen(kInk);
    p.drawLine(3, 1, 3, 13);
    triangle(p, kBlue, QPoint(4, 1), QPoint(11, 4), QPoint(4, 7));
}

// A green triangle in the lower-right corner (columns 9 to 15, rows 9 to 14), pointing down when
// down is true.
void smallArrow(QPainter& p, bool down) {
    if (down)
        triangle(p, kGreen, QPoint(9, 9), QPoint(15, 9), QPoint(12, 14));
    else
        triangle(p, kGreen, QPoint(9, 14), QPoint(15, 14), QPoint(12, 9));
}

void drawNew(QPainter& p) {
    page(p, 3, 1, 10, 13);
}

void drawOpen(QPainter& p) {
    p.setPen(kInk);
    // The back of the folder is a shade darker than the front flap that is drawn over it next.
    p.setBrush(kFolder.darker(115));
    p.drawRect(1, 3, 11, 10);
    p.setBrush(kFolder);
    p.drawPolygon(QPolygon({QPoint(3, 6), QPoint(15, 6), QPoint(12, 13), QPoint(1, 13)}));
}

void drawSave(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(QColor(60, 60, 140));
    p.drawRect(1, 1, 13, 13);
    p.setBrush(kPaper);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(kGrey);
    p.drawRect(4, 9, 7, 5);
}

void drawCut(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.drawLine(4, 1, 9, 9);
    p.drawLine(11, 1, 6, 9);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kRed, 1));
    p.drawEllipse(2, 9, 4, 4);
    p.drawEllipse(9, 9, 4, 4);
}

// The second page is drawn last, so it covers the corner of the first.
void drawCopy(QPainter& p) {
    page(p, 1, 1, 8, 9);
    textLines(p, 3, 4, 4, 3);
    page(p, 6, 4, 8, 10);
    textLines(p, 8, 7, 4, 3);
}

void drawPaste(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(QColor(170, 120, 60));
    p.drawRect(1, 2, 10, 12);
    p.setBrush(kGrey);
    p.drawRect(4, 1, 4, 2);
    page(p, 7, 6, 8, 8);
}

void drawPrint(QPainter& p) {
    page(p, 4, 1, 8, 5);
    p.setPen(kInk);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(1, 6, 14, 6);
    p.setBrush(kPaper);
    p.drawRect(4, 10, 8, 4);
    p.setPen(kGreen);
    p.drawPoint(13, 8);
}

void drawAbout(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(QColor(255, 255, 200));
    p.drawEllipse(1, 0, 13, 11);
    p.drawPolygon(QPolygon({QPoint(4, 10), QPoint(3, 14), QPoint(8, 10)}));
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kBlue);
    p.drawText(QRect(1, 0, 14, 11), Qt::AlignCenter, QStringLiteral("?"));
}

void drawFindNext(QPainter& p) {
    magnifier(p);
    smallArrow(p, true);
}

// The red cross sits in the same lower-right corner that smallArrow uses on the other bookmark
// images.
void drawClearBookmarks(QPainter& p) {
    flag(p);
    p.setPen(QPen(kRed, 2));
    p.drawLine(9, 9, 14, 14);
    p.drawLine(14, 9, 9, 14);
}

// A listing with a green tick: the board's program checked.
void drawVerify(QPainter& p) {
    page(p, 1, 1, 10, 13);
    textLines(p, 3, 5, 6, 3);
    p.setPen(QPen(kGreen, 2));
    p.drawLine(7, 10, 10, 13);
    p.drawLine(10, 13, 15, 6);
}

using Drawing = std::function<void(QPainter&)>;

// The table is built once, on the first call. Free functions and capturing-free lambdas both
// convert to Drawing, so the bookmark variants can reuse flag with different arrows.
const std::map<int, Drawing>& drawings() {
    static const std::map<int, Drawing> table = {
        {cmd::FileNew, drawNew},
        {cmd::FileOpen, drawOpen},
        {cmd::FileSave, drawSave},
        {cmd::EditCut, drawCut},
        {cmd::EditCopy, drawCopy},
        {cmd::EditPaste, drawPaste},
        {cmd::FilePrint, drawPrint},
        {cmd::AppAbout, drawAbout},
        {cmd::EditUndo, [](QPainter& p) { arrow(p, true); }},
        {cmd::EditRedo, [](QPainter& p) { arrow(p, false); }},
        {cmd::EditFind, magnifier},
        {cmd::EditFindNext, drawFindNext},
        {cmd::ToggleBookmark, flag},
        {cmd::NextBookmark,
         [](QPainter& p) {
             flag(p);
             smallArrow(p, true);
         }},
        {cmd::PrevBookmark,
         [](QPainter& p) {
             flag(p);
             smallArrow(p, false);
         }},
        {cmd::ClearBookmarks, drawClearBookmarks},
        {cmd::VerifyBoardProgram, drawVerify},
    };
    return table;
}

}  // namespace

// A command without an entry gets a null QPixmap, which callers can test with isNull().
QPixmap buttonImage(int commandId) {
    const auto found = drawings().find(commandId);
    if (found == drawings().end())
        return {};
    QPixmap image(kButtonWidth, kButtonHeight);
    // A new QPixmap's contents are undefined, so it is cleared to transparent first. Unpainted
    // pixels then show the toolbar behind them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    found->second(painter);
    return image;
}

// Each list has eight commands, and each of them has an entry in drawings(), so every slot of the
// strip gets an image.
QList<int> toolbarImageCommands(int resourceId) {
    if (resourceId == kFileToolBarImages)
        return {cmd::FileNew,  cmd::FileOpen,  cmd::FileSave,  cmd::EditCut,
                cmd::EditCopy, cmd::EditPaste, cmd::FilePrint, cmd::AppAbout};
    if (resourceId == kHelpToolBarImages)
        return {cmd::EditUndo,       cmd::EditRedo,     cmd::EditFind,     cmd::EditFindNext,
                cmd::ToggleBookmark, cmd::NextBookmark, cmd::PrevBookmark, cmd::ClearBookmarks};
    // Any other resource id gives an empty list.
    return {};
}

}  // namespace res
