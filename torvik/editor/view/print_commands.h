// print_commands.h - SECEditPrinting, the print state and print commands of
// one editor view: Print (57607, with the print dialog, which offers and
// preselects the selection when there is one), print without the dialog
// (57608), Print Preview (57609, the pages exactly as they would print) and
// Page Setup (45031). The view that owns it routes the commands here and
// says which document it prints.
#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "print_job.h"

class QPrinter;
class QWidget;
class SECEditView;

class SECEditPrinting {
  public:
    using DocumentSource = std::function<SECEditPrintJob::Document()>;

    SECEditPrinting(SECEditView& view, DocumentSource document);
    virtual ~SECEditPrinting();

    // The printer the commands use: the program's (its Print Setup choice),
    // else one of this view's own.
    QPrinter& Printer();

    // Print: the print dialog, then the job; false when cancelled or failed.
    bool OnFilePrint();
    // Prints on printer without a dialog: the whole document.
    bool PrintDirect(QPrinter& printer);
    void OnFilePrintPreview();
    void OnPageSetup();

    // The last job could not be printed (the printer or file would not
    // start); a cancelled dialog is no failure.
    bool failed() const { return failed_; }

    // A job may be limited to the selection; the last print dialog chose it.
    int printSelectionAllowed = 1;
    int printSelection = 0;

  protected:
    // The dialogs (tests replace them): true when the user chose to print.
    virtual bool RunPrintDialog(QPrinter& printer, bool offerSelection);
    virtual void RunPreview(QPrinter& printer);
    virtual void RunPageSetup();

    // Prints the view's document (its selection with printSelection).
    bool PrintJob(QPrinter& printer);

  private:
    SECEditView& view_;
    DocumentSource document_;
    std::unique_ptr<QPrinter> ownPrinter_;
    bool failed_ = false;
};
