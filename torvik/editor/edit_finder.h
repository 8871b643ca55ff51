// SECEditFinder: one find request carried through the searches of a command
// (Find Next, Mark All, Replace, Replace All) over a buffer. It adds to
// FindText what those commands share: the replacement template restored
// before every search (a regular-expression search leaves its expansion in
// the request), the whole-word rule, the wrapped second pass, and the two
// loops over the whole document.
//
// Going on after a match: a search that resumes inside a line does not let
// "^" match there, and an empty match right where the previous match ended
// is passed over by one byte, so patterns such as "^" or "x*" visit every
// place once and Replace All always ends, also when the replacement holds
// the pattern (the search continues after the inserted text).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "edit_buffer.h"
#include "edit_search.h"

class SECEditFinder {
  public:
    // flags: SECEditSearch flags (match case, forward, regular expression).
    // wholeWord: a match counts only when the bytes around it are not word
    // bytes of the buffer's language (word characters and "_").
    SECEditFinder(SECEditBuffer& buffer, std::string pattern, std::string replaceTemplate,
                  uint32_t flags, bool wholeWord);

    // Searches from pos (moved to the match) towards end (a null line: the
    // document's end, backward its start). True when found.
    bool Find(SECEditPos& pos, SECEditPos end = {});
    // Find from pos; when nothing is found and wrap is set, a second pass
    // from the document's start (forward, up to pos) or end (backward).
    // wrapped tells whether the match came from the second pass.
    bool FindWrapping(SECEditPos& pos, bool wrap, bool* wrapped = nullptr);

    // Bookmarks every line holding a match; the buffer's bookmarkCount
    // counts the lines newly marked. Returns the number of lines marked now.
    int MarkAll();

    struct ReplaceResult {
        int count = 0;    // replacements made
        SECEditPos end;   // after the last replacement
        int error = 0;    // an engine message when an edit failed (read-only)
    };
    // Replaces every match from the document's start on, each in an undo
    // group of its own; a match whose line would grow to the maximum width
    // or beyond stays.
    ReplaceResult ReplaceAll();

    // The text to insert for the last match: the template's expansion in
    // regular-expression mode, else the template.
    const char* Replacement() const { return replacement_.data(); }
    int MatchLength() const { return request_.matchLength; }
    SECEditSearchOutcome Outcome() const { return request_.outcome; }
    bool Forward() const { return (flags_ & SECEditSearchForward) != 0; }
    const std::string& Pattern() const { return pattern_; }
    const std::string& Template() const { return template_; }
    uint32_t Flags() const { return flags_; }
    bool WholeWord() const { return wholeWord_; }

    // The place after pos where a search resumes: the next byte of the
    // line's text, else the start of the next line; false at the end.
    bool Advance(SECEditPos& pos) const;

  private:
    bool FindFrom(SECEditPos& pos, SECEditPos end, bool resumed);
    bool FindOnce(SECEditPos& pos, SECEditPos end, bool resumed);
    bool IsWholeWord(SECEditPos pos, int length) const;
    bool IsWordByte(const SECEditLine* line, int offset) const;

    SECEditBuffer& buffer_;
    std::string pattern_;
    std::string template_;
    uint32_t flags_;
    bool wholeWord_;
    std::vector<char> replacement_;  // SECEditReplacementSize bytes
    SECEditSearch request_;
};
