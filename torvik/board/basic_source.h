// basic_source.h - what checking the board's program against a document
// needs from that document: its name, its text as it stands in the editor
// (unsaved changes included), and showing one of its BASIC lines. It is
// implemented by QObjects (the document), so that a user of one can notice
// it going away.
#pragma once

#include <QByteArray>
#include <QString>

class BasicSource {
  public:
    virtual ~BasicSource() = default;

    // The document window's title (the file name once saved).
    virtual QString title() const = 0;
    // The whole text, each line ended by "\n".
    virtual QByteArray sourceText() = 0;
    // Brings the document's window to the front, puts the caret at the
    // start of the line a download would store as BASIC line `number` and
    // gives the editor the focus. False (nothing moves) when there is none.
    virtual bool goToBasicLine(long number) = 0;
};
