// torvik_view.h - CTorvikView, the editing window of a BASIC document: the
// engine's SECEditView over the document's buffer. It reports the caret in
// the status bar's position pane, enables Cut and Copy exactly while there
// is a selection, passes the changes it makes on to its document's other
// views, and shows the engine's messages through the program's prompts.
// Files dragged onto it are left to the frame, which opens them. Printing
// (57607, 57608, 57609) belongs to this view; until the view prints, the
// three commands stay disabled.
#pragma once

#include "edit_view.h"

class CTorvikDoc;

class CTorvikView : public SECEditView {
    Q_OBJECT
  public:
    explicit CTorvikView(CTorvikDoc& document, QWidget* parent = nullptr);
    ~CTorvikView() override;

    CTorvikDoc& document() const { return document_; }

    SECEditBuffer* GetEditBuffer() override;
    void NotifyViews(int hint, int lineNumber) override;
    void ReportError(int id, const std::string& argument) override;
    void ShowSearchHelp() override;

    CommandTarget* documentTarget() override;
    bool executeCommand(int id) override;
    bool updateCommand(CmdUI& ui) override;

    // Forgets the last position written to the pane (a new pane, a test).
    static void resetPositionPane();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;

  private:
    static const CommandMap<CTorvikView>& commandMap();
    void onUpdateNeedsSelection(CmdUI& ui);
    void onUpdatePrinting(CmdUI& ui);
    void onUpdatePosition(CmdUI& ui);

    CTorvikDoc& document_;
};
