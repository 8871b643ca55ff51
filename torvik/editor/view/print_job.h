// print_job.h - one print job of an editor view: the page layout on a
// printer (printer font scaled from the view's screen font, line height,
// wrap width, body height between header and footer, the page table) and
// the output of each page: header and footer with their rules, and the
// body rows with tabs expanded and long lines wrapped. The same job draws
// the pages of a print and of a print preview.
//
// Page layout, in printer pixels from the top of the printable area (h is
// printLineHeight): header text at 0, its rule at h + h/4, body from
// h + h/2; the footer band is h + 2*(h/4) high at the bottom, its rule at
// the band's top + h/4 and its text at the band's top + h/2. A body row is
// wrapWidth characters wide; pagination counts rows of the same width from
// the same expanded text the page shows, so a page never holds more rows
// than its body has room for.
#pragma once

#include <QFont>
#include <QString>

#include <ctime>
#include <string>
#include <vector>

#include "print_layout.h"

class QPainter;
class QPrinter;
class SECEditBuffer;
struct SECEditLine;
class SECEditView;

// What a header or footer template turns into for one page: the time codes
// of the template's own text formatted as strftime patterns with time, the
// first "&f" replaced by docName and the first "&p" by the page number.
// The name and number are inserted as they are, never read as patterns.
QString SECEditFormatPageText(const std::string& templateText, std::time_t time,
                              const QString& docName, int page);

class SECEditPrintJob {
  public:
    // The document as the header and footer name it.
    struct Document {
        QString path;   // empty for a document never saved
        QString title;  // shown when there is no path
    };

    // A job over view's buffer; with selectionOnly the view's selection
    // lines (its end line left out when the selection ends at column 0).
    SECEditPrintJob(SECEditView& view, Document document, bool selectionOnly);

    // Begin printing: loads the page setup from the buffer's profile, takes
    // the stamps (now: the time of printing), makes the printer font and
    // paginates for printer's printable area.
    void Begin(QPrinter& printer, std::time_t now);
    int PageCount() const { return static_cast<int>(pageStarts_.size()); }
    // Draws page (1-based) with painter, which is open on the printer.
    void PrintPage(QPainter& painter, int page);

    // Layout of the job, in printer pixels (valid after Begin).
    int printLineHeight() const { return printLineHeight_; }
    int wrapWidth() const { return wrapWidth_; }
    int linesPerPage() const { return linesPerPage_; }
    int firstLine() const { return firstLine_; }
    int lastLine() const { return lastLine_; }
    const std::vector<SECEditPageStart>& pageStarts() const { return pageStarts_; }

  private:
    void MakePrinterFont(QPrinter& printer);
    void Paginate();
    void ExpandLine(const SECEditLine* line);
    QString PageText(const std::string& templateText, std::time_t stamp, int page) const;
    void DrawRow(QPainter& painter, int y, int firstColumn);

    SECEditView& view_;
    SECEditBuffer& buffer_;
    Document document_;
    bool selectionOnly_;
    SECEditPageSetup setup_;
    SECEditPrintStamps stamps_{};
    QFont printerFont_;
    QChar displayChars_[256];
    int ascent_ = 0;
    int charWidth_ = 1;
    int printLineHeight_ = 1;
    int wrapWidth_ = 1;
    int linesPerPage_ = 1;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    int firstLine_ = 1;
    int lastLine_ = 1;
    std::vector<SECEditPageStart> pageStarts_;
    std::string expanded_;  // the line being laid out, tabs expanded
};

// Prints a whole job on printer: the pages of the printer's page range (all
// when none is set), each copy when the printer cannot make copies itself.
// False when the printer could not be started.
bool SECEditPrint(SECEditPrintJob& job, QPrinter& printer);

// The printer of the program (its Print Setup choice), installed by the
// application; null until then.
QPrinter* SECEditAppPrinter();
void SECEditSetAppPrinter(QPrinter* printer);
