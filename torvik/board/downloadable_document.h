// downloadable_document.h - what the download of the active editor file
// needs from a document: where it is stored, whether it has unsaved changes,
// and saving it.
#pragma once

#include <QString>

class DownloadableDocument {
  public:
    virtual ~DownloadableDocument() = default;

    // The file the document is stored in; empty while it was never saved.
    virtual QString path() const = 0;
    virtual bool isModified() const = 0;
    // The document window's title, proposed as the name of a new file.
    virtual QString title() const = 0;
    // Saves to path(); false when writing failed.
    virtual bool save() = 0;
    // Saves under a new path and adopts it (also entering the recent-file
    // list); false when writing failed.
    virtual bool saveAs(const QString& path) = 0;
};
