// background_load.h - reads a file into a buffer on a worker thread while
// the program's windows keep painting.
//
// A large file takes a noticeable time to read (about a third of a second
// for 100 MB). Reading on the GUI thread would freeze every window for that
// long; here the GUI thread waits in an event loop that repaints and keeps
// the serial notifications flowing, but takes no user input, so nothing can
// act on a document that is only half there. A wait cursor shows meanwhile.
//
// The buffer must not be reachable from the GUI thread during the load (no
// view shows it yet); its message sink is called on the worker thread.
#pragma once

class QByteArray;
class SECEditBuffer;

// SECEditBuffer::LoadFile's result: 0, a message number or an errno value.
int loadInBackground(SECEditBuffer& buffer, const QByteArray& path);
