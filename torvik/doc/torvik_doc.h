// torvik_doc.h - CTorvikDoc, a BASIC source file open in the editor.
//
// The document owns the SECEditBuffer its views share, binds it to the
// program's editor settings and program directory (ConfigureEditor), and
// leaves reading and writing the file entirely to the buffer. It is:
// - the second link of the command chain: Close, Save and Save As;
// - the document "Download current editor file" works on, and the one the
//   board's program is verified against (BasicSource);
// - the buffer's message sink: what the engine reports while it works is
//   shown in a message box;
// - the hub of its views: a change made through one view reaches the others
//   as an update hint (notifyViews).
//
// Two modified flags exist: the document's own plain field and the
// buffer's. The buffer's is the one that counts: it is copied into the
// document's whenever the save question is asked.
#pragma once

#include "basic_source.h"
#include "command_target.h"
#include "downloadable_document.h"
#include "edit_buffer.h"
#include "edit_messages.h"

#include <QObject>
#include <QString>
#include <string>
#include <vector>

class CChildFrame;
class CTorvikView;
class QWidget;
class SECEditView;

class CTorvikDoc : public QObject,
                   public CommandTarget,
                   public DownloadableDocument,
                   public BasicSource,
                   public SECEditMessageSink {
    Q_OBJECT
  public:
    explicit CTorvikDoc(QObject* parent = nullptr);
    ~CTorvikDoc() override;

    SECEditBuffer& buffer() { return buffer_; }

    // A new, empty document bound to the editor configuration.
    bool onNewDocument();
    // Opens the file and reads it through the buffer; false, with the
    // reason shown, when it cannot be opened or read.
    bool onOpenDocument(const QString& path);
    // Writes the whole text to path through the buffer; false, with the
    // reason shown, when writing failed (the document stays modified).
    bool onSaveDocument(const QString& path);
    // The save question asked before the document closes: true when it may
    // close (not modified, saved, or the user chose not to save).
    bool saveModified();
    // Binds the buffer to "Editor\Default Files", loading the language with
    // the program directory as the working directory.
    void configureEditor();

    QString pathName() const { return pathName_; }
    // Adopts a file: the title becomes its name; addToRecent also enters it
    // in the recent-file list.
    void setPathName(const QString& path, bool addToRecent = true);
    void setTitle(const QString& title);
    bool modifiedFlag() const { return modified_; }
    void setModifiedFlag(bool modified) { modified_ = modified; }

    // ---- views ---------------------------------------------------------
    void addView(CTorvikView* view);
    void removeView(CTorvikView* view);
    const std::vector<CTorvikView*>& views() const { return views_; }
    // Passes a change to every view but the sender (hint 0: repaint,
    // 22590: lines removed around `line`, 49054: caret or scroll moved).
    void notifyViews(SECEditView* sender, int hint, int line);
    // Whether the window may close: another window still shows the
    // document, or the save question allows it.
    bool canCloseFrame(CChildFrame* frame);
    // Closes every window of the document without asking; the document
    // goes with its last view.
    void closeFrames();
    bool isClosing() const { return closing_; }
    // Titles the windows: the document's title, numbered ("name:1",
    // "name:2") while there are several.
    void updateFrameTitles();

    // ---- DownloadableDocument ------------------------------------------
    QString path() const override { return pathName_; }
    bool isModified() const override;
    QString title() const override { return title_; }
    bool save() override;
    bool saveAs(const QString& path) override;

    // ---- BasicSource (title() above serves both) -------------------------
    QByteArray sourceText() override;
    bool goToBasicLine(long number) override;

    // ---- CommandTarget -------------------------------------------------
    bool executeCommand(int id) override;
    bool updateCommand(CmdUI& ui) override;

    // ---- SECEditMessageSink --------------------------------------------
    void ShowMessage(int id, const std::string& text) override;

  signals:
    // A file to put at the top of the recent-file list.
    void recentFile(const QString& path);

  private:
    static const CommandMap<CTorvikDoc>& commandMap();
    void onFileClose();
    void onFileSave();
    void onFileSaveAs();
    // Saves to path, or after asking for a name when path is empty.
    bool doSave(const QString& path);
    bool doFileSave();
    void reportFailure(int result, const QString& path, const QString& what);
    void showHeldMessages();
    CTorvikView* frontView() const;
    QWidget* dialogParent() const;

    SECEditBuffer buffer_;
    QString pathName_;
    QString title_;
    bool modified_ = false;  // the framework's flag, see the header comment
    bool closing_ = false;
    // While a file is read on the worker thread, the engine's messages wait
    // here to be shown afterwards.
    bool holdMessages_ = false;
    std::vector<std::string> heldMessages_;
    std::vector<CTorvikView*> views_;
};
