// Line numbers of SECEditBuffer: the line index and how edits keep it.
//
// Only landmark lines store their number: roughly every
// SECEditLandmarkSpacing-th line is flagged SECEditLineLandmark and listed,
// in list order, in landmarks_. Any other line's number is found by walking
// back to the nearest landmark (or to the head, line 1) and adding the steps.
// A landmark and the lines after it up to the next landmark form a segment.
//
// An edit that links or unlinks lines therefore renumbers nothing but the
// landmarks after it: one pass over landmarks_, about a thousandth of the
// line count, instead of a walk over the rest of the list. Segments stay
// short: a segment that grows beyond twice the spacing gets new landmarks
// (one walk over it, as long as the lines just linked; a chain of new lines
// brings its own every SECEditLandmarkSpacing lines, so only its ends are
// walked), and a landmark whose
// line goes is handed to the line after the removed ones, so segments never
// merge.
//
// The index is built by one walk while a file is read, or on first use after
// the list was replaced by hand (Renumber) or a landmark line was freed
// outside the edits that maintain it.
//
// The line numbered last is kept as a shortcut: the lookups that follow
// are mostly of lines close to it (a view's top line, caret and rows), and
// a walk ends there as it would at a landmark. Linking, unlinking or freeing
// any line forgets it.
#include <algorithm>

#include "edit_buffer.h"

// The first landmark whose number is at least number.
std::vector<SECEditLine*>::iterator SECEditBuffer::LandmarkFrom(int number) {
    return std::lower_bound(
        landmarks_.begin(), landmarks_.end(), number,
        [](const SECEditLine* landmark, int n) { return landmark->number < n; });
}

SECEditLine* SECEditBuffer::GetLine(int n) {
    if (!landmarksValid_) {
        IndexLines(head);
    }
    SECEditLine* line = head;
    int at = 1;
    // The last landmark at or before n, or the recent line when it is nearer.
    auto after = std::upper_bound(
        landmarks_.begin(), landmarks_.end(), n,
        [](int number, const SECEditLine* landmark) { return number < landmark->number; });
    if (after != landmarks_.begin()) {
        line = *(after - 1);
        at = line->number;
    }
    if (recentLine_ && recentNumber_ <= n && recentNumber_ > at) {
        line = const_cast<SECEditLine*>(recentLine_);
        at = recentNumber_;
    }
    for (; at < n && line && line->next; ++at) {
        line = line->next;
    }
    if (line) {
        recentLine_ = line;
        recentNumber_ = at;
    }
    return line;
}

int SECEditBuffer::GetLineNumber(const SECEditLine* line) const {
    if (!landmarksValid_) {
        IndexLines(head);
    }
    int steps = 0;
    const SECEditLine* at = line;
    for (; !(at->flags & SECEditLineLandmark) && at != recentLine_ && at->prev; at = at->prev) {
        ++steps;
    }
    int base = 1;
    if (at == recentLine_) {
        base = recentNumber_;
    } else if (at->flags & SECEditLineLandmark) {
        base = at->number;
    }
    recentLine_ = line;
    recentNumber_ = base + steps;
    return recentNumber_;
}

int SECEditBuffer::Renumber(SECEditLine* line) {
    lineCount = IndexLines(FirstLine(line));
    return lineCount;
}

// One walk over the list from first: every SECEditLandmarkSpacing-th line
// becomes a landmark, every other line loses the flag of an earlier index.
// Returns the number of lines.
int SECEditBuffer::IndexLines(SECEditLine* first) const {
    recentLine_ = nullptr;
    landmarks_.clear();
    int number = 0;
    for (SECEditLine* line = first; line; line = line->next) {
        if (++number % SECEditLandmarkSpacing == 0) {
            line->flags |= SECEditLineLandmark;
            line->number = number;
            landmarks_.push_back(line);
        } else {
            line->flags &= ~SECEditLineLandmark;
        }
    }
    landmarksValid_ = true;
    return number;
}

// The list is emptied (a load begins or failed): no landmarks.
void SECEditBuffer::ResetIndex() {
    recentLine_ = nullptr;
    landmarks_.clear();
    landmarksValid_ = true;
}

// Appends a chain just linked at the end of the list while a file is read:
// its lines are numbered on from the line count and flagged as IndexLines
// would. Returns the chain's last line; lineCount is its number.
SECEditLine* SECEditBuffer::IndexAppended(SECEditLine* chain) {
    SECEditLine* line = chain;
    for (;; line = line->next) {
        if (++lineCount % SECEditLandmarkSpacing == 0) {
            line->flags |= SECEditLineLandmark;
            line->number = lineCount;
            landmarks_.push_back(line);
        }
        if (!line->next) {
            return line;
        }
    }
}

// The last line of the list is taken off while a file is read.
void SECEditBuffer::UnindexLast(SECEditLine* last) {
    if (last->flags & SECEditLineLandmark) {
        last->flags &= ~SECEditLineLandmark;
        landmarks_.pop_back();
    }
    --lineCount;
}

// count new, unflagged lines from first on were just linked into the list.
// marks, when given, are every SECEditLandmarkSpacing-th of them: they
// become landmarks as they are, so only the lines at the two ends of the new
// run are walked, however many were linked.
void SECEditBuffer::LinesLinked(SECEditLine* first, int count,
                                const std::vector<SECEditLine*>& marks) {
    lineCount += count;
    recentLine_ = nullptr;
    if (!landmarksValid_) {
        return;  // the next use numbers the whole list
    }
    const int number = GetLineNumber(first);  // walks back over the old lines only
    auto later = LandmarkFrom(number);
    for (auto landmark = later; landmark != landmarks_.end(); ++landmark) {
        (*landmark)->number += count;
    }
    const auto next = static_cast<size_t>(later - landmarks_.begin());
    int markNumber = number - 1;
    for (SECEditLine* mark : marks) {
        markNumber += SECEditLandmarkSpacing;
        mark->flags |= SECEditLineLandmark;
        mark->number = markNumber;
    }
    landmarks_.insert(later, marks.begin(), marks.end());
    if (!marks.empty()) {
        SpreadLandmarks(next + marks.size());  // the segment of the last mark
    }
    SpreadLandmarks(next);
}

// count lines from first on are about to be unlinked (and freed); after is
// the line that will follow them, or null. Landmarks among them go; the
// first of them passes its role to after, so the segment it began does not
// merge into the one before.
void SECEditBuffer::LinesUnlinking(SECEditLine* first, int count, SECEditLine* after) {
    lineCount -= count;
    recentLine_ = nullptr;
    if (!landmarksValid_) {
        return;
    }
    const int number = GetLineNumber(first);
    recentLine_ = nullptr;  // first is going
    auto gone = LandmarkFrom(number);
    auto kept = LandmarkFrom(number + count);
    for (auto landmark = gone; landmark != kept; ++landmark) {
        (*landmark)->flags &= ~SECEditLineLandmark;
    }
    const bool handOver = gone != kept && after && !(after->flags & SECEditLineLandmark);
    auto later = landmarks_.erase(gone, kept);
    if (handOver) {
        after->flags |= SECEditLineLandmark;
        after->number = number + count;  // its number until the shift below
        later = landmarks_.insert(later, after);
    }
    for (; later != landmarks_.end(); ++later) {
        (*later)->number -= count;
    }
}

// Gives the segment that ends before landmarks_[next] (the head's segment
// when next is 0) new landmarks every SECEditLandmarkSpacing lines when it
// has grown beyond twice that.
void SECEditBuffer::SpreadLandmarks(size_t next) {
    SECEditLine* line = next ? landmarks_[next - 1] : head;
    int number = next ? line->number : 1;
    const int end = next < landmarks_.size() ? landmarks_[next]->number : lineCount + 1;
    if (end - number <= 2 * SECEditLandmarkSpacing) {
        return;
    }
    std::vector<SECEditLine*> added;
    while (end - number > 2 * SECEditLandmarkSpacing) {
        for (int step = 0; step < SECEditLandmarkSpacing; ++step) {
            line = line->next;
        }
        number += SECEditLandmarkSpacing;
        line->flags |= SECEditLineLandmark;
        line->number = number;
        added.push_back(line);
    }
    landmarks_.insert(landmarks_.begin() + static_cast<std::ptrdiff_t>(next), added.begin(),
                      added.end());
}
