// workbook.h - SECWorkbook: a multiple-document frame whose document windows
// are shown either as tabs or as overlapping windows.
//
// The document windows (SECWorksheet) live in a QMdiArea, the frame's
// central widget. The frame hears when the first document window opens and
// the last one closes, which is when it swaps its menus.
//
// Closing every document (at the program's end) asks about all of them
// before any window closes, so that one refusal keeps every document open.
// The questions belong to the program's documents, reached through the
// DocumentSet the program installs.
//
// The frame's window menu lists the document windows (SECWindowListMenu).
#pragma once

#include <QMainWindow>

class QMdiArea;
class QMdiSubWindow;
class SECWorksheet;
class ViewTarget;

// The program's open documents, as the workbook's close needs them.
class DocumentSet {
  public:
    virtual ~DocumentSet() = default;
    // Asks whether to save each modified document; false as soon as one
    // refuses (nothing is closed then).
    virtual bool saveAllModified() = 0;
    // Closes every document with all its windows, asking nothing.
    virtual void closeAllDocuments() = 0;
};

class SECWorkbook : public QMainWindow {
    Q_OBJECT
  public:
    explicit SECWorkbook(QWidget* parent = nullptr);
    ~SECWorkbook() override;

    QMdiArea* mdiArea() const { return mdiArea_; }
    QMdiSubWindow* activeDocumentWindow() const;
    // The active window's active view; nullptr without one.
    ViewTarget* activeView() const;
    int documentWindowCount() const;

    // Tabs on or off; the frame's layout follows at once.
    void setTabbedMode(bool on);
    bool tabbedMode() const;

    // Adds a document window holding `view` and shows it.
    QMdiSubWindow* addDocumentWindow(QWidget* view);
    void addDocumentWindow(SECWorksheet* window);

    void setDocuments(DocumentSet* documents) { documents_ = documents; }
    // Asks about every document, then closes all document windows; false
    // when a document refused (then none was closed) or a window that
    // shows no document refused.
    bool closeAll();

  signals:
    // Emitted when the number of document windows changes.
    void documentWindowsChanged(int count);
    // A document window opened, closed, was renamed or became active.
    void windowListChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void watchDocumentWindows();

    QMdiArea* mdiArea_;
    DocumentSet* documents_ = nullptr;
    int lastCount_ = 0;
};
