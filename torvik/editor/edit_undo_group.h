// SECEditUndoGroup: an undo group held for a scope. A command that makes
// several edits opens one, and the group is closed on every way out of the
// command (early returns on errors included), so one failed step never
// leaves the buffer's later edits merged into a group left open.
#pragma once

#include "edit_buffer.h"

class SECEditUndoGroup {
  public:
    explicit SECEditUndoGroup(SECEditBuffer& buffer) : buffer_(buffer) { buffer_.UndoGroup(1); }
    ~SECEditUndoGroup() { buffer_.UndoGroup(0); }
    SECEditUndoGroup(const SECEditUndoGroup&) = delete;
    SECEditUndoGroup& operator=(const SECEditUndoGroup&) = delete;

  private:
    SECEditBuffer& buffer_;
};
