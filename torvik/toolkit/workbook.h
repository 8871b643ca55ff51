// workbook.h - SECWorkbook: a multiple-document frame whose document windows
// are shown either as tabs or as overlapping windows.
//
// The document windows live in a QMdiArea, the frame's central widget. The
// frame hears when the first document window opens and the last one closes,
// which is when it swaps its menus.
#pragma once

#include <QMainWindow>

class QMdiArea;
class QMdiSubWindow;

class SECWorkbook : public QMainWindow {
    Q_OBJECT
  public:
    explicit SECWorkbook(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return mdiArea_; }
    QMdiSubWindow* activeDocumentWindow() const;
    int documentWindowCount() const;

    // Tabs on or off; the frame's layout follows at once.
    void setTabbedMode(bool on);
    bool tabbedMode() const;

    // Adds a document window holding `view` and shows it.
    QMdiSubWindow* addDocumentWindow(QWidget* view);

  signals:
    // Emitted when the number of document windows changes.
    void documentWindowsChanged(int count);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void watchDocumentWindows();

    QMdiArea* mdiArea_;
    int lastCount_ = 0;
};
