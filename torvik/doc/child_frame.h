// child_frame.h - CChildFrame, the document window that holds one view of a
// BASIC document. It adds no commands; closing it asks the save question
// when it is the document's last window.
#pragma once

#include "worksheet.h"

class CTorvikDoc;
class CTorvikView;

class CChildFrame : public SECWorksheet {
    Q_OBJECT
  public:
    CChildFrame(CTorvikDoc& document, CTorvikView* view);

    CTorvikView* view() const { return view_; }

    // The window that holds a view, or nullptr.
    static CChildFrame* of(const QWidget* view);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    CTorvikDoc& document_;
    CTorvikView* view_;
};
