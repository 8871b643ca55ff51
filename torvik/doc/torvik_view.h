// torvik_view.h - CTorvikView, the editing window of a BASIC document: the
// engine's SECEditView over the document's buffer. It reports the caret in
// the status bar's position pane, enables Cut and Copy exactly while there
// is a selection, passes the changes it makes on to its document's other
// views, and shows the engine's messages through the program's prompts.
// Files dragged onto it are left to the frame, which opens them. It prints
// its document (57607, 57608, 57609) and runs Page Setup (45031) through the
// engine's print commands.
#pragma once

#include "edit_view.h"
#include "print_commands.h"

class CTorvikDoc;

class CTorvikView : public SECEditView {
    Q_OBJECT
  public:
    explicit CTorvikView(CTorvikDoc& document, QWidget* parent = nullptr);
    ~CTorvikView() override;

    CTorvikDoc& document() const { return document_; }
    SECEditPrinting& printing() { return printing_; }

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
    void onFilePrint();
    void onFilePrintDirect();
    void onFilePrintPreview();
    void onPageSetup();
    void reportPrintFailure();
    void onUpdatePosition(CmdUI& ui);

    CTorvikDoc& document_;
    SECEditPrinting printing_;
};
