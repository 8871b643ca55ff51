// print_job.cpp - page layout and page output of a print job, the header
// and footer texts, and the loop that prints a job's pages.
#include "print_job.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "ansi_text.h"
#include "edit_buffer.h"
#include "edit_view.h"

namespace {

constexpr char kShownTab = '\xBB';  // byte 187 marks a tab's first cell while tabs are shown

// Set by SECEditSetAppPrinter and not owned here; it stays null until that call.
QPrinter* appPrinter = nullptr;

// pattern (single-byte template text) formatted by strftime with time. A
// blank is appended and taken off again, so an empty result is told apart
// from a buffer that was too small.
QString FormatTime(const std::string& pattern, std::time_t time) {
    // An empty piece returns at once, because strftime on an empty format gives length 0, which
    // the loop would take for a buffer that is too small.
    if (pattern.empty())
        return {};
    std::tm parts{};
    localtime_r(&time, &parts);
    const QByteArray format = (AnsiToQString(pattern) + QLatin1Char(' ')).toLocal8Bit();
    // The buffer starts at four bytes per format byte plus 64 and grows fourfold. For example, a
    // 10-byte format tries 104, 416, 1664, 6656, 26624 and 106496 bytes; if that still fails, the
    // size is past 65536 and the result is empty.
    std::string out(format.size() * 4 + 64, '\0');
    for (;;) {
        const size_t length = std::strftime(out.data(), out.size(), format.constData(), &parts);
        if (length > 0)
            return QString::fromLocal8Bit(out.data(), qsizetype(length) - 1);
        if (out.size() > 65536)
            return {};
        out.resize(out.size() * 4);
    }
}

std::optional<std::time_t> FileTime(const QString& path) {
    struct stat status {};
    // A never-saved document (empty path) or a failed stat gives no time; SECEditChooseStamps then
    // uses the time of printing.
    if (path.isEmpty() || ::stat(path.toLocal8Bit().constData(), &status) != 0)
        return std::nullopt;
    return status.st_mtime;
}

}  // namespace

QString SECEditFormatPageText(const std::string& templateText, std::time_t time,
                              const QString& docName, int page) {
    struct Code {
        size_t at;
        QString text;
    };
    // Only the first "&f" and the first "&p" are found. Any later ones stay in the text and go to
    // strftime as they are.
    std::vector<Code> codes;
    if (const size_t at = templateText.find("&f"); at != std::string::npos)
        codes.push_back({at, docName});
    if (const size_t at = templateText.find("&p"); at != std::string::npos)
        codes.push_back({at, QString::number(page)});
    // Sorting by position cuts the pieces in order. For example, "&f, page &p" gives f at 0 and p
    // at 9: "" then docName, then ", page " formatted, then "3", then the empty tail. The result
    // is "name, page 3".
    std::sort(codes.begin(), codes.end(), [](const Code& a, const Code& b) { return a.at < b.at; });
    QString text;
    size_t from = 0;
    for (const Code& code : codes) {
        text += FormatTime(templateText.substr(from, code.at - from), time);
        text += code.text;
        from = code.at + 2;
    }
    return text + FormatTime(templateText.substr(from), time);
}

SECEditPrintJob::SECEditPrintJob(SECEditView& view, Document document, bool selectionOnly)
    : view_(view),
      buffer_(*view.GetEditBuffer()),
      document_(std::move(document)),
      selectionOnly_(selectionOnly) {}

void SECEditPrintJob::Begin(QPrinter& printer, std::time_t now) {
    setup_.Load(buffer_.Profile());
    // The header and footer each get their own stamp, chosen from the page setup, the file's
    // modification time and now.
    stamps_ =
        SECEditChooseStamps(setup_, document_.path.toStdString(), FileTime(document_.path), now);
    MakePrinterFont(printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    pageWidth_ = page.width();
    pageHeight_ = page.height();
    // This is the number of characters across the page less one, and at least 1; for example, 4800
    // px at 40 px per character gives 119.
    wrapWidth_ = std::max(1, pageWidth_ / charWidth_ - 1);
    // The band matches the space PrintPage uses for a header or footer. For example, h = 100 gives
    // a band of 150, so a 6000 px page with both keeps 5700 px, which is 57 lines. Page 1 decides
    // this for every page.
    const int band = printLineHeight_ + 2 * (printLineHeight_ / 4);
    int bodyHeight = pageHeight_;
    if (!PageText(setup_.headerTemplate, stamps_.header, 1).isEmpty())
        bodyHeight -= band;
    if (!PageText(setup_.footerTemplate, stamps_.footer, 1).isEmpty())
        bodyHeight -= band;
    linesPerPage_ = std::max(1, bodyHeight / printLineHeight_);
    Paginate();
}

// The view's screen font, its height scaled from the screen's resolution
// to the printer's and its width by the horizontal ratio. Every glyph
// advances by exactly charWidth_, as on the screen.
void SECEditPrintJob::MakePrinterFont(QPrinter& printer) {
    QFont font = view_.editFont();
    // The spacing is cleared so that earlier spacing does not enter the measures taken below.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const double scaleY = double(printer.logicalDpiY()) / std::max(1, view_.logicalDpiY());
    const double scaleX = double(printer.logicalDpiX()) / std::max(1, view_.logicalDpiX());
    // Only a pixel-sized font is scaled here; a point-sized font is already in device-independent
    // units.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scaleY))));
    // The width is stretched when the horizontal and vertical ratios differ. For example, a
    // 600x1200 dpi printer against a 96x96 screen gives 6.25 and 12.5, so the stretch is 50.
    if (std::abs(scaleX - scaleY) > 1e-6)
        font.setStretch(std::clamp(int(std::lround(100 * scaleX / scaleY)), 1, 4000));
    const QFontMetrics metrics(font, &printer);
    charWidth_ = std::max(1, metrics.averageCharWidth());
    // A negative leading is ignored, so lines never overlap.
    printLineHeight_ = std::max(1, metrics.height() + std::max(0, metrics.leading()));
    ascent_ = metrics.ascent();
    // The spacing is the gap between charWidth_ and the real advance of 'x'. This gives every
    // glyph the fixed advance that wrapWidth_ and pagination assume.
    font.setLetterSpacing(
        QFont::AbsoluteSpacing,
        charWidth_ - QFontMetricsF(font, &printer).horizontalAdvance(QLatin1Char('x')));
    printerFont_ = font;
    // The byte-to-character table is built once per job with the printer's metrics, so DrawRow
    // only has to index it.
    for (int byte = 0; byte < 256; ++byte)
        displayChars_[byte] = AnsiDisplayChar(metrics, static_cast<char>(byte));
}

// The printed range (the whole document, or the selection's lines) and its
// page table.
void SECEditPrintJob::Paginate() {
    firstLine_ = 1;
    lastLine_ = buffer_.lineCount;
    if (selectionOnly_ && view_.hasSelection()) {
        firstLine_ = view_.selStartNumber();
        lastLine_ = view_.selEndNumber();
        if (view_.selEndColumn() == 0 && lastLine_ > firstLine_)
            --lastLine_;
    }
    std::vector<int> rows;
    rows.reserve(std::max(0, lastLine_ - firstLine_ + 1));
    // With no head, no rows are counted; lastLine_ then becomes firstLine_ - 1, and the page table
    // still holds one page.
    SECEditLine* line = buffer_.head ? buffer_.GetLine(firstLine_) : nullptr;
    for (int number = firstLine_; line && number <= lastLine_; ++number, line = line->next) {
        ExpandLine(line);
        // Rows are counted from the same expanded text that PrintPage draws, so the table and the
        // page agree.
        rows.push_back(SECEditRowsOf(static_cast<int>(expanded_.size()), wrapWidth_));
    }
    // If the line list ends before lastLine_, the range shrinks to the lines that were actually
    // read.
    lastLine_ = firstLine_ + static_cast<int>(rows.size()) - 1;
    pageStarts_ = SECEditPaginate(rows, firstLine_, linesPerPage_);
}

void SECEditPrintJob::ExpandLine(const SECEditLine* line) {
    SECEditBuffer::ExpandTabs(line->text ? line->text : "", buffer_.TextEnd(line), buffer_.tabSize,
                              buffer_.lineEndLength, buffer_.showTabs ? kShownTab : ' ', expanded_);
}

QString SECEditPrintJob::PageText(const std::string& templateText, std::time_t stamp,
                                  int page) const {
    const QString name = document_.path.isEmpty() ? document_.title : document_.path;
    return SECEditFormatPageText(templateText, stamp, name, page);
}

void SECEditPrintJob::PrintPage(QPainter& painter, int page) {
    const int h = printLineHeight_;
    painter.setFont(printerFont_);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    int top = 0;
    int bottom = pageHeight_;
    const QString header = PageText(setup_.headerTemplate, stamps_.header, page);
    if (!header.isEmpty()) {
        // The header baseline is at ascent_ and its rule at h + h/4; the body starts a quarter
        // line lower. For example, h = 100 gives the rule at 125 and the body at 150.
        painter.drawText(QPoint(0, ascent_), header);
        const int rule = h + h / 4;
        painter.drawLine(0, rule, pageWidth_, rule);
        top = rule + h / 4;
    }
    const QString footer = PageText(setup_.footerTemplate, stamps_.footer, page);
    if (!footer.isEmpty()) {
        // The footer band's top is h + 2*(h/4) above the page bottom. The body is not clipped
        // here; the page table keeps its rows above the band.
        bottom -= h + 2 * (h / 4);
        const int text = bottom + h / 2;
        painter.drawLine(0, text - h / 4, pageWidth_, text - h / 4);
        painter.drawText(QPoint(0, text + ascent_), footer);
    }
    // The body: rows from this page's start up to the next page's start.
    const SECEditPageStart start = pageStarts_[page - 1];
    // The last page stops one line past lastLine_, so every remaining line passes the stop test.
    // page must lie in 1..PageCount().
    const SECEditPageStart stop =
        page < PageCount() ? pageStarts_[page] : SECEditPageStart{lastLine_ + 1, 0};
    const SECEditLine* line = buffer_.head ? buffer_.GetLine(start.line) : nullptr;
    int y = top;
    for (int number = start.line, row = start.row; line && number <= lastLine_;
         ++number, row = 0, line = line->next) {
        ExpandLine(line);
        const int rows = SECEditRowsOf(static_cast<int>(expanded_.size()), wrapWidth_);
        for (; row < rows && (number < stop.line || row < stop.row); ++row, y += h)
            DrawRow(painter, y, row * wrapWidth_);
        if (number >= stop.line)
            break;
    }
}

// One body row: up to wrapWidth characters of the expanded line from
// firstColumn, shown as the screen shows the bytes.
void SECEditPrintJob::DrawRow(QPainter& painter, int y, int firstColumn) {
    // count is zero or less past the end of the line, for example on an empty line's single row;
    // nothing is drawn, but the caller still moves y down one row.
    const int count = std::min(wrapWidth_, static_cast<int>(expanded_.size()) - firstColumn);
    if (count <= 0)
        return;
    QString text(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        text[i] = displayChars_[static_cast<uint8_t>(expanded_[firstColumn + i])];
    painter.drawText(QPoint(0, y + ascent_), text);
}

bool SECEditPrint(SECEditPrintJob& job, QPrinter& printer) {
    job.Begin(printer, std::time(nullptr));
    int first = 1;
    int last = job.PageCount();
    // The range is clamped to the job's pages, and a toPage below fromPage is read as fromPage. A
    // fromPage beyond the last page prints no pages.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, std::max(printer.toPage(), printer.fromPage()));
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Copies made here repeat the whole range in order. newPage comes before every page except the
    // first, and a failed newPage ends the print with false.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    bool firstPage = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int page = first; page <= last; ++page) {
            if (!firstPage && !printer.newPage())
                return false;
            firstPage = false;
            job.PrintPage(painter, page);
        }
    }
    return painter.end();
}

QPrinter* SECEditAppPrinter() {
    return appPrinter;
}

void SECEditSetAppPrinter(QPrinter* printer) {
    appPrinter = printer;
}
