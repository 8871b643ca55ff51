// print_commands.cpp - the print dialog, preview and page setup flow of a
// view.
#include "print_commands.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "edit_buffer.h"
#include "edit_view.h"
#include "page_setup_dlg.h"

SECEditPrinting::SECEditPrinting(SECEditView& view, DocumentSource document)
    : view_(view), document_(std::move(document)) {}

SECEditPrinting::~SECEditPrinting() = default;

QPrinter& SECEditPrinting::Printer() {
    if (QPrinter* printer = SECEditAppPrinter())
        return *printer;
    if (!ownPrinter_)
        ownPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *ownPrinter_;
}

bool SECEditPrinting::PrintJob(QPrinter& printer) {
    SECEditPrintJob job(view_, document_(), printSelection != 0);
    failed_ = !SECEditPrint(job, printer);
    return !failed_;
}

// Prepare printing: with a selection the dialog offers it and has it
// chosen; the job prints the selection when it is still chosen on OK.
bool SECEditPrinting::OnFilePrint() {
    QPrinter& printer = Printer();
    const bool offerSelection = printSelectionAllowed && view_.hasSelection();
    printer.setPrintRange(offerSelection ? QPrinter::Selection : QPrinter::AllPages);
    failed_ = false;
    if (!RunPrintDialog(printer, offerSelection))
        return false;
    printSelection = offerSelection && printer.printRange() == QPrinter::Selection;
    return PrintJob(printer);
}

bool SECEditPrinting::PrintDirect(QPrinter& printer) {
    printSelection = 0;
    printer.setPrintRange(QPrinter::AllPages);
    return PrintJob(printer);
}

// The preview shows what Print offers first: the selection when there is
// one, else the whole document.
void SECEditPrinting::OnFilePrintPreview() {
    QPrinter& printer = Printer();
    printSelection = printSelectionAllowed && view_.hasSelection();
    printer.setPrintRange(QPrinter::AllPages);
    RunPreview(printer);
}

void SECEditPrinting::OnPageSetup() {
    RunPageSetup();
}

// The dialog's page range runs over the pages of the whole document.
bool SECEditPrinting::RunPrintDialog(QPrinter& printer, bool offerSelection) {
    SECEditPrintJob whole(view_, document_(), false);
    whole.Begin(printer, std::time(nullptr));
    QPrintDialog dialog(&printer, &view_);
    dialog.setMinMax(1, whole.PageCount());
    dialog.setOption(QAbstractPrintDialog::PrintSelection, offerSelection);
    return dialog.exec() == QDialog::Accepted;
}

void SECEditPrinting::RunPreview(QPrinter& printer) {
    QPrintPreviewDialog preview(&printer, &view_);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this](QPrinter* target) { PrintJob(*target); });
    preview.exec();
}

void SECEditPrinting::RunPageSetup() {
    OEPageSetupDlg dialog(view_.GetEditBuffer()->Profile(), &view_);
    dialog.exec();
}
