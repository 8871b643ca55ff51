// torvik_view.cpp - the BASIC document's view.
#include "torvik_view.h"

#include "ansi_text.h"
#include "help_window.h"
#include "resource_ids.h"
#include "string_table.h"
#include "torvik_doc.h"
#include "user_prompts.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPrinter>
#include <QUrl>
#include <algorithm>
#include <cstdio>

using namespace res::cmd;

namespace {

// The last (line, column) written to the position pane. One pair for the
// whole program: the pane keeps its text while the active view's caret
// stands where the last one written was, whichever view that was.
struct PanePosition {
    int line = 0;
    int column = 0;
};
PanePosition lastPanePosition;

// "Line %d Col %d", or from line 10000 on "Ln %d Col %d"; the column is
// shown 1-based.
std::string positionText(int lineNumber, int column) {
    char text[48];
    std::snprintf(text, sizeof text, lineNumber > 9999 ? "Ln %d Col %d" : "Line %d Col %d",
                  lineNumber, column + 1);
    return text;
}

}  // namespace

CTorvikView::CTorvikView(CTorvikDoc& document, QWidget* parent)
    : SECEditView(parent), document_(document), printing_(*this, [this] {
          return SECEditPrintJob::Document{document_.pathName(), document_.title()};
      }) {
    document_.addView(this);
}

CTorvikView::~CTorvikView() {
    document_.removeView(this);
}

SECEditBuffer* CTorvikView::GetEditBuffer() {
    return &document_.buffer();
}

void CTorvikView::NotifyViews(int hint, int lineNumber) {
    document_.notifyViews(this, hint, lineNumber);
}

void CTorvikView::ReportError(int id, const std::string& argument) {
    if (!interactive())
        return;
    UserPrompts::current().ask(
        window(), {AnsiToQString(SECEditFormatMessage(id, argument)),
                   res::loadString(res::kStrAppTitle), QMessageBox::Ok, QMessageBox::Warning});
}

// The user guide's page on searching.
void CTorvikView::ShowSearchHelp() {
    HelpWindow::showGuide(window(), QStringLiteral("search"));
}

// Files from a file manager are documents to open, not text to insert: the
// drag goes on to the frame, which opens them when they are dropped.
void CTorvikView::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() &&
        std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); })) {
        event->ignore();
        return;
    }
    SECEditView::dragEnterEvent(event);
}

CommandTarget* CTorvikView::documentTarget() {
    return &document_;
}

void CTorvikView::resetPositionPane() {
    lastPanePosition = {};
}

// Cut and Copy follow the selection alone: neither a held mouse button nor
// a read-only document disables them.
void CTorvikView::onUpdateNeedsSelection(CmdUI& ui) {
    ui.enable(hasSelection());
}

void CTorvikView::onFilePrint() {
    if (!printing_.OnFilePrint() && printing_.failed())
        reportPrintFailure();
}

void CTorvikView::onFilePrintDirect() {
    if (!printing_.PrintDirect(printing_.Printer()))
        reportPrintFailure();
}

void CTorvikView::reportPrintFailure() {
    const QPrinter& printer = printing_.Printer();
    const QString target =
        printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    UserPrompts::current().ask(
        window(), {QStringLiteral("The document could not be printed on %1.").arg(target),
                   res::loadString(res::kStrAppTitle), QMessageBox::Ok, QMessageBox::Warning});
}

void CTorvikView::onFilePrintPreview() {
    printing_.OnFilePrintPreview();
}

void CTorvikView::onPageSetup() {
    printing_.OnPageSetup();
}

void CTorvikView::onUpdatePosition(CmdUI& ui) {
    ui.enable(true);
    if (caretNumber() == lastPanePosition.line && caretColumn() == lastPanePosition.column)
        return;  // the pane keeps its text
    lastPanePosition = {caretNumber(), caretColumn()};
    ui.setText(positionText(caretNumber(), caretColumn()));
}

bool CTorvikView::executeCommand(int id) {
    return commandMap().execute(*this, id);
}

bool CTorvikView::updateCommand(CmdUI& ui) {
    return commandMap().update(*this, ui);
}

const CommandMap<CTorvikView>& CTorvikView::commandMap() {
    using V = CTorvikView;
    static const CommandMap<CTorvikView> map = [] {
        CommandMap<CTorvikView> m;
        m.inherit(SECEditView::commandMap())
            .rule(EditCut, &V::onUpdateNeedsSelection)
            .rule(EditCopy, &V::onUpdateNeedsSelection)
            .on(FilePrint, &V::onFilePrint)
            .on(FilePrintDirect, &V::onFilePrintDirect)
            .on(FilePrintPreview, &V::onFilePrintPreview)
            .on(PageSetup, &V::onPageSetup)
            .rule(res::kPanePosition, &V::onUpdatePosition);
        return m;
    }();
    return map;
}
