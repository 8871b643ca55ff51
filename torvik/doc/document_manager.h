// document_manager.h - the program's open BASIC documents: New, Open, the
// files named on the command line, dropped on the frame or chosen from the
// recent-file list, New Window, and the questions and closing at the
// program's end. Owned by the application object.
//
// Each document gets a CChildFrame holding a CTorvikView; New Window adds
// another pair on the same document. A document is destroyed with its last
// view. A file that is open already is not read twice: its window comes to
// the front.
#pragma once

#include "workbook.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class CChildFrame;
class CommandRouter;
class CTorvikDoc;
class CTorvikView;

class DocumentManager : public QObject, public DocumentSet {
    Q_OBJECT
  public:
    // Windows go into workbook; their views run keys and menus through
    // router. Both must outlive the manager's windows.
    DocumentManager(SECWorkbook& workbook, CommandRouter* router, QObject* parent = nullptr);
    ~DocumentManager() override;

    // A new empty document named "untitled1", "untitled2", ...
    CTorvikDoc* newDocument();
    // Asks for a file and opens it.
    void openWithDialog();
    // Opens a file in a new window (or shows the window it is open in);
    // nullptr, with the reason shown, when it cannot be opened or read.
    CTorvikDoc* openDocumentFile(const QString& path);
    // A further window on the document.
    CChildFrame* newWindow(CTorvikDoc& document);

    // The document of the workbook's active view, or nullptr.
    CTorvikDoc* activeDocument() const;
    // The open documents, oldest first (documents being closed included).
    std::vector<CTorvikDoc*> documents() const;

    bool saveAllModified() override;
    void closeAllDocuments() override;

  signals:
    // A file to put at the top of the recent-file list.
    void recentFile(const QString& path);

  private:
    CTorvikDoc* createDocument();
    CTorvikDoc* findOpen(const QString& path) const;
    void viewGone(CTorvikDoc* document);
    void discard(CTorvikDoc* document);

    SECWorkbook& workbook_;
    CommandRouter* router_;
    std::vector<std::unique_ptr<CTorvikDoc>> documents_;
    int untitledCount_ = 0;
};
