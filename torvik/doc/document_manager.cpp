// document_manager.cpp - creating, finding and closing documents.
#include "document_manager.h"

#include "child_frame.h"
#include "document_type.h"
#include "torvik_doc.h"
#include "torvik_view.h"
#include "user_prompts.h"

#include <QFileInfo>
#include <QMdiArea>
#include <algorithm>

DocumentManager::DocumentManager(SECWorkbook& workbook, CommandRouter* router, QObject* parent)
    : QObject(parent), workbook_(workbook), router_(router) {}

// The windows go first: a view must never outlive its document.
DocumentManager::~DocumentManager() {
    for (CTorvikDoc* document : documents()) {
        // Each deleted frame takes its view, whose removal shrinks views(), so the loop walks a
        // copy; the last view's destruction discards the document through viewGone, which is why
        // the outer loop also walks a copy.
        for (CTorvikView* view : std::vector<CTorvikView*>(document->views()))
            delete CChildFrame::of(view);
    }
    // Documents that never got a view are still owned here.
    documents_.clear();
}

CTorvikDoc* DocumentManager::createDocument() {
    // Every document is owned by documents_; its recentFile signal is passed on as the manager's
    // own.
    documents_.push_back(std::make_unique<CTorvikDoc>());
    CTorvikDoc* document = documents_.back().get();
    connect(document, &CTorvikDoc::recentFile, this, &DocumentManager::recentFile);
    return document;
}

void DocumentManager::discard(CTorvikDoc* document) {
    // Destroys the document; a pointer that is not owned is ignored.
    std::erase_if(documents_, [document](const auto& owned) { return owned.get() == document; });
}

CTorvikDoc* DocumentManager::newDocument() {
    CTorvikDoc* document = createDocument();
    if (!document->onNewDocument()) {
        discard(document);
        return nullptr;
    }
    // The counter only rises, so after "untitled1" is closed the next new document is still
    // "untitled2".
    document->setTitle(document_type::defaultName() + QString::number(++untitledCount_));
    newWindow(*document);
    return document;
}

void DocumentManager::openWithDialog() {
    const QString path =
        UserPrompts::current().openFileName(&workbook_, document_type::fileRequest());
    if (!path.isEmpty())
        openDocumentFile(path);
}

CTorvikDoc* DocumentManager::openDocumentFile(const QString& path) {
    // Reopening shows the first view's window and moves the file to the top of the recent list
    // again.
    if (CTorvikDoc* open = findOpen(path)) {
        if (CChildFrame* frame = CChildFrame::of(open->views().front()))
            workbook_.mdiArea()->setActiveSubWindow(frame);
        emit recentFile(open->pathName());
        return open;
    }
    CTorvikDoc* document = createDocument();
    // onOpenDocument has shown the reason already.
    if (!document->onOpenDocument(path)) {
        discard(document);
        return nullptr;
    }
    document->setPathName(path);
    newWindow(*document);
    return document;
}

CTorvikDoc* DocumentManager::findOpen(const QString& path) const {
    // A path that does not exist has no canonical form and never matches, so it goes on to
    // onOpenDocument, which reports it.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (wanted.isEmpty())
        return nullptr;
    for (const auto& document : documents_) {
        // Documents being closed or without a window are not reused.
        if (!document->isClosing() && !document->views().empty() &&
            QFileInfo(document->pathName()).canonicalFilePath() == wanted)
            return document.get();
    }
    return nullptr;
}

CChildFrame* DocumentManager::newWindow(CTorvikDoc& document) {
    auto* view = new CTorvikView(document);
    view->setCommandRouter(router_);
    auto* frame = new CChildFrame(document, view);
    // viewGone runs after the view's destructor has removed it from the document, so views() is
    // already without it.
    connect(view, &QObject::destroyed, this, [this, doc = &document] { viewGone(doc); });
    workbook_.addDocumentWindow(frame);
    view->OnInitialUpdate();
    workbook_.mdiArea()->setActiveSubWindow(frame);
    view->setFocus();
    return frame;
}

// A document goes with its last view.
void DocumentManager::viewGone(CTorvikDoc* document) {
    if (document->views().empty())
        discard(document);
}

CTorvikDoc* DocumentManager::activeDocument() const {
    auto* view = dynamic_cast<CTorvikView*>(workbook_.activeView());
    return view ? &view->document() : nullptr;
}

std::vector<CTorvikDoc*> DocumentManager::documents() const {
    std::vector<CTorvikDoc*> list;
    for (const auto& document : documents_)
        list.push_back(document.get());
    return list;
}

// Every document is asked before any closes, so one Cancel keeps them all.
bool DocumentManager::saveAllModified() {
    for (CTorvikDoc* document : documents()) {
        // A document already closing was asked before.
        if (!document->isClosing() && !document->saveModified())
            return false;
    }
    return true;
}

void DocumentManager::closeAllDocuments() {
    // The loop walks a copy because closing a document's last frame discards it.
    for (CTorvikDoc* document : documents())
        document->closeFrames();
}
