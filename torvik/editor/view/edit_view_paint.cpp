// edit_view_paint.cpp - the view's font and metrics, and painting: the
// checkerboard gutter with its bookmark circles, each row's text expanded
// and coloured, the rest of the row cleared, the selection inverted, and the
// blinking caret bar.
//
// Every glyph advances by exactly charWidth (the font's letter spacing
// makes up the fraction), so text, selection and caret share one grid of
// cells. Text is drawn in runs of one colour; a row is painted only when it
// meets the update region.
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "ansi_text.h"
#include "edit_view.h"

namespace {

constexpr char kShownTab = '\xBB';  // byte 187 marks a tab's first cell while tabs are shown

QColor ColorOf(uint32_t ref) {
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

// The face used for a requested one: the face itself when the machine has
// it, else the desktop's fixed-pitch face. Decided once per name.
QString FaceFor(const std::string& name) {
    static QHash<QString, QString> chosen;
    const QString requested = QString::fromLatin1(name.c_str());
    auto found = chosen.constFind(requested);
    if (found == chosen.cend()) {
        const QString face = QFontDatabase::hasFamily(requested)
                                 ? requested
                                 : QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
        found = chosen.insert(requested, face);
    }
    return *found;
}

// The 8x8 pattern of alternating pixels (rows 0xAA and 0x55) as a brush
// tile: 1 bits show the background, 0 bits the foreground.
QBrush CheckerBrush(QColor foreground, QColor background) {
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.setPixel(0, 0, background.rgb());
    tile.setPixel(1, 0, foreground.rgb());
    tile.setPixel(0, 1, foreground.rgb());
    tile.setPixel(1, 1, background.rgb());
    return QBrush(tile);
}

}  // namespace

// --- Font and metrics ---

void SECEditView::CreateFont() {
    const SECEditBuffer& buffer = *Buffer();
    QFont font(FaceFor(buffer.fontName));
    font.setPixelSize(std::max(1, (buffer.fontSize * logicalDpiY() + 36) / 72));
    const int weight = buffer.fontWeight > 0 ? buffer.fontWeight : 400;  // 0: the face's own
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setItalic(buffer.fontItalic != 0);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setKerning(false);
    const QFontMetrics metrics(font);
    charWidth_ = std::max(1, metrics.averageCharWidth());
    lineHeight_ = std::max(1, metrics.height() + std::max(0, metrics.leading()));
    ascent_ = metrics.ascent();
    textLeft_ = lineHeight_;
    font.setLetterSpacing(QFont::AbsoluteSpacing,
                          charWidth_ - QFontMetricsF(font).horizontalAdvance(QLatin1Char('x')));
    editFont_ = font;
    for (int byte = 0; byte < 256; ++byte)
        displayChars_[byte] = AnsiDisplayChar(metrics, static_cast<char>(byte));
    gutterBrush_ = CheckerBrush(GetGutterColor(), ColorOf(buffer.backgroundColor));
}

// --- Painting ---

void SECEditView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    if (!Buffer() || !lineHeight_) {
        painter.fillRect(dirty, palette().base());
        return;
    }
    SyncLines();
    painter.setFont(editFont_);
    SECEditLine* line = top_.line;
    for (int y = 0; y <= dirty.bottom(); y += lineHeight_) {
        if (y + lineHeight_ > dirty.top())
            PaintRow(painter, y, line);
        line = line ? line->next : nullptr;
    }
    PaintCaret(painter);
}

// One row: gutter, text, cleared rest, selection. Rows past the last line
// (line null) get the gutter and an empty row.
void SECEditView::PaintRow(QPainter& painter, int y, SECEditLine* line) {
    SECEditBuffer& buffer = *Buffer();
    const QRect gutter(0, y, textLeft_, lineHeight_);
    painter.fillRect(gutter, gutterBrush_);
    painter.fillRect(QRect(textLeft_, y, viewport()->width() - textLeft_, lineHeight_),
                     ColorOf(buffer.backgroundColor));
    if (!line)
        return;
    DrawGutter(painter, gutter, line);
    std::string& bytes = scratch_.bytes;
    SECEditBuffer::ExpandTabs(line->text ? line->text : "", buffer.TextEnd(line), buffer.tabSize,
                              buffer.lineEndLength, buffer.showTabs ? kShownTab : ' ', bytes);
    const int length = static_cast<int>(bytes.size());
    if (length - leftColumn_ >= 1) {
        const int to = std::min(length, leftColumn_ + visibleColumns());
        scratch_.text.resize(std::max(0, to - leftColumn_));
        for (int column = leftColumn_; column < to; ++column)
            scratch_.text[column - leftColumn_] =
                displayChars_[static_cast<uint8_t>(bytes[column])];
        buffer.ClassifyLine(line, bytes.c_str(), length, scratch_.attrs, scratch_.keywords);
        DrawRuns(painter, y, leftColumn_, to);
    }
    int start = 0;
    int width = 0;
    if (buffer.focusView == this && GetSelectionColumns(line, length, &start, &width)) {
        start -= leftColumn_;
        if (start < 0) {
            width += start;
            start = 0;
        }
        if (width > 0) {
            painter.setCompositionMode(QPainter::CompositionMode_Difference);
            painter.fillRect(
                QRect(textLeft_ + start * charWidth_, y, width * charWidth_, lineHeight_),
                Qt::white);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
}

// Draws columns from..to of the classified row in runs of one colour.
// Comments, strings and plain text take the language's colours and each
// keyword its own; but when the row ends in a run of keyword columns, that
// whole run takes the colour of the last keyword found.
void SECEditView::DrawRuns(QPainter& painter, int y, int from, int to) {
    const SECEditBuffer& buffer = *Buffer();
    const std::vector<uint8_t>& attrs = scratch_.attrs;
    const std::vector<SECEditKeywordRun>& keywords = scratch_.keywords;
    const int length = static_cast<int>(attrs.size());
    std::vector<uint32_t>& colors = scratch_.colors;
    colors.resize(length);
    size_t keyword = 0;
    for (int column = from; column < to; ++column) {
        const uint8_t attr = attrs[column];
        while (keyword < keywords.size() && keywords[keyword].end <= column)
            ++keyword;
        const bool inKeyword = (attr & SECEditAttrKeyword) && keyword < keywords.size();
        colors[column] = inKeyword && !(attr & (SECEditAttrComment | SECEditAttrString))
                             ? keywords[keyword].color
                             : buffer.AttributeColor(attr & ~SECEditAttrKeyword);
    }
    const uint8_t last = attrs[length - 1];
    if ((last & SECEditAttrKeyword) && !(last & (SECEditAttrComment | SECEditAttrString)) &&
        !keywords.empty()) {
        for (int column = length - 1; column >= from && attrs[column] == last; --column)
            colors[column] = keywords.back().color;
    }
    for (int start = from; start < to;) {
        int end = start + 1;
        while (end < to && colors[end] == colors[start])
            ++end;
        painter.setPen(ColorOf(colors[start]));
        painter.drawText(QPoint(textLeft_ + (start - leftColumn_) * charWidth_, y + ascent_),
                         scratch_.text.mid(start - leftColumn_, end - start));
        start = end;
    }
}

QColor SECEditView::GetGutterColor() const {
    return palette().color(QPalette::Mid);  // the desktop's scroll-bar shade
}

// The bookmark: a blue circle centred in the row's gutter cell.
void SECEditView::DrawGutter(QPainter& painter, const QRect& rowRect, const SECEditLine* line) {
    if (!(line->flags & SECEditLineBookmark))
        return;
    const int d = (textLeft_ / 2) * 2 - 2;
    const int top = rowRect.top() + rowRect.height() / 2 - (d - 2) / 2;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 255));
    painter.drawEllipse(QRect(2, top, d - 2, d - 2));
    painter.restore();
}

// --- Repainting parts ---

void SECEditView::UpdateAll() {
    if (interactive_)
        viewport()->update();
}

void SECEditView::UpdateRows(int fromNumber, int toNumber) {
    if (!interactive_ || !lineHeight_)
        return;
    const int first = std::max(std::min(fromNumber, toNumber), top_.number) - top_.number;
    const int last =
        std::min(std::max(fromNumber, toNumber), top_.number + visibleRows()) - top_.number;
    if (last >= first)
        viewport()->update(0, first * lineHeight_, viewport()->width(),
                           (last - first + 1) * lineHeight_);
}

// --- Caret bar ---

QRect SECEditView::CaretRect(QPoint point) const {
    return QRect(point, QSize(2, lineHeight_));
}

void SECEditView::PaintCaret(QPainter& painter) {
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    if (caretShown_ && caretOn_ && !dropCaret_)
        painter.fillRect(CaretRect(caretPoint_), Qt::white);
    if (dropCaret_)
        painter.fillRect(CaretRect(dropPoint_), Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Places the bar at the caret's cell; x = -10 keeps it out of sight while
// the caret lies left of leftColumn. A moved caret shows at once.
void SECEditView::UpdateCaretPoint() {
    const int x = textLeft_ + (caretColumn_ - leftColumn_) * charWidth_;
    const QPoint point(x < textLeft_ ? -10 : x, (caret_.number - top_.number) * lineHeight_);
    if (point != caretPoint_) {
        viewport()->update(CaretRect(caretPoint_));
        caretPoint_ = point;
    }
    if (caretShown_)
        ShowCaret(true);
}

// The bar exists while the view has the focus and no selection; it blinks
// at the desktop's cursor flash time (none: it stays on).
void SECEditView::ShowCaret(bool on) {
    caretShown_ = on;
    caretOn_ = on;
    const int flash = QApplication::cursorFlashTime();
    if (on && flash > 0)
        blinkTimer_.start(flash / 2);
    else
        blinkTimer_.stop();
    viewport()->update(CaretRect(caretPoint_));
}

void SECEditView::BlinkCaret() {
    caretOn_ = !caretOn_;
    viewport()->update(CaretRect(caretPoint_));
}
