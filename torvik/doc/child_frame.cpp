// child_frame.cpp - the document window.
#include "child_frame.h"

#include "torvik_doc.h"
#include "torvik_view.h"

#include <QCloseEvent>

// updateFrameTitles finds frames through CChildFrame::of, which walks the view's parents, so it
// runs only after setWidget has placed the view in this frame.
CChildFrame::CChildFrame(CTorvikDoc& document, CTorvikView* view)
    : document_(document), view_(view) {
    setWidget(view);
    setActiveView(view);
    document_.updateFrameTitles();
}

CChildFrame* CChildFrame::of(const QWidget* view) {
    for (QWidget* parent = view ? view->parentWidget() : nullptr; parent;
         parent = parent->parentWidget()) {
        if (auto* frame = qobject_cast<CChildFrame*>(parent))
            return frame;
    }
    return nullptr;
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // Cancelling the save question ignores the event, so the window stays open.
    if (!document_.canCloseFrame(this)) {
        event->ignore();
        return;
    }
    SECWorksheet::closeEvent(event);
}
