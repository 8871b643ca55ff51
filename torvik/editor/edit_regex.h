// SECEditRegex: the editor's regular-expression machine. Compiles a pattern
// into a compact byte program, runs it over one NUL-terminated line with a
// backtracking matcher, and expands replacement templates with the match and
// up to nine groups. Bytes only (single-byte code page); case folding is the
// caller's business (it lower-cases pattern and text).
//
// Syntax: branches separated by "|"; pieces are an atom optionally followed by
// "*", "+" or "?" (greedy); atoms are "(" expression ")" (groups 1 to 9),
// ".", "^", "$", "\x" (x literally), "[set]" / "[^set]" with ranges, and any
// other byte. The special bytes are ^ $ . [ ( ) | ? + * and backslash.
//
// The byte program is a chain of nodes: 1 byte kind, 2 bytes next-offset
// (16-bit signed, little-endian, 0 = none; target = node + offset, or
// node - offset for NodeLoopBack), then the operand: a NUL-terminated byte
// string for literals and sets, the body node for an alternative, the single
// repeated node for the simple repeats. Worked examples (offset: node):
//
//   ab*      0: Alternative -> 16       body at 3
//            3: Literal "a" -> 8
//            8: StarSimple -> 16        repeats the node at 11
//           11: Literal "b"
//           16: End
//
//   (ab)+    x = GroupOpen1, Alternative, Literal "ab", GroupClose1, then
//            Alternative{LoopBack -> x}, Alternative{Empty}: one pass through
//            x, then either loop back to x or continue.
//
//   a|ab     0: Alternative -> 8 {Literal "a" -> 17}
//            8: Alternative -> 17 {Literal "ab" -> 17}
//           17: End
//
// Dump() prints a compiled program in this form.
//
// Safety: the matcher backtracks on an explicit, bounded stack instead of
// recursing, and counts its work. Execute gives up when a match needs more
// than the work limit or the stack cap; LastOutcome() then says TooComplex,
// which callers report as such instead of "not found".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SECEditRegex {
  public:
    enum NodeKind : uint8_t {
        NodeEnd = 0,
        NodeLineStart = 1,
        NodeLineEnd = 2,
        NodeAnyChar = 3,
        NodeInSet = 4,
        NodeNotInSet = 5,
        NodeAlternative = 6,
        NodeLoopBack = 7,
        NodeLiteral = 8,
        NodeEmpty = 9,
        NodeStarSimple = 10,
        NodePlusSimple = 11,
        NodeGroupOpen = 20,   // + group number 1..9
        NodeGroupClose = 30,  // + group number 1..9
    };

    enum class Outcome { NoMatch, Match, TooComplex };

    static constexpr int kGroups = 10;             // group 0 is the whole match
    static constexpr int kMaxProgramSize = 32767;  // 16-bit signed links
    static constexpr int64_t kDefaultWorkLimit = 4'000'000;
    static constexpr int kMaxBacktrackEntries = 1 << 18;

    SECEditRegex();
    ~SECEditRegex();
    SECEditRegex(const SECEditRegex&) = delete;
    SECEditRegex& operator=(const SECEditRegex&) = delete;

    // Compiles pattern; false for a syntax error, a program that would not
    // fit 16-bit links, or exhausted memory (the old program is gone then).
    bool Compile(const char* pattern);
    // Offset of the first match in subject, or -1 (no program, no subject,
    // no match, or the work limit was reached: see LastOutcome()).
    int Execute(const char* subject);
    // The same for a subject whose length is known (subject[length] is NUL).
    int Execute(const char* subject, size_t length);
    // The template with "&" and "\0" replaced by the last match and "\1" to
    // "\9" by its groups; null when memory is exhausted. The matched text is
    // taken from the copy kept at the match, or from matchText, a text of the
    // same length that begins where the match begins (a search that folds
    // case passes the original text there).
    std::unique_ptr<char[]> Expand(const char* tmpl, const char* matchText = nullptr) const;

    // Work budget of each Execute, in matcher steps; WorkUsed() is what the
    // last Execute spent.
    void SetWorkLimit(int64_t steps) { workLimit_ = steps; }
    // While set, "^" does not match at the start of the subject (the subject
    // then begins in the middle of a line, where a search resumes).
    void SetNotAtLineStart(bool on) { notAtLineStart_ = on; }
    int64_t WorkUsed() const { return workUsed_; }
    Outcome LastOutcome() const { return outcome_; }

    // Optimisation data of the compiled program.
    uint8_t firstChar() const { return firstChar_; }
    int anchored() const { return anchored_; }
    const char* mustHave() const {
        return mustHaveOffset_ < 0 ? nullptr : ProgramChars() + mustHaveOffset_;
    }
    int mustHaveLength() const { return mustHaveLength_; }

    // Text that every match holds (empty when none is known), and whether it
    // always stands at the start of the subject. Callers use it to pass over
    // lines that cannot match without running the matcher.
    std::string_view RequiredText() const { return requiredText_; }
    bool RequiredAtStart() const { return requiredAtStart_; }

    // Group n (0 = whole match) of the last successful Execute, as pointers
    // into the subject passed to it; null when unset.
    const char* groupStart(int n) const;
    const char* groupEnd(int n) const;

    const std::vector<uint8_t>& Program() const { return program_; }
    std::string Dump() const;

  private:
    friend class SECEditRegexMatcher;

    // One entry of the matcher's backtracking stack: a choice point (another
    // alternative, or a repeat to retry with fewer bytes) or a group position
    // to restore when backtracking past the place that set it.
    struct BacktrackEntry {
        uint8_t type;
        uint8_t group;
        int32_t node;       // program offset of the alternative or repeat
        const char* input;  // where the choice point resumes
        int32_t count;      // repeat: largest count left to try; restore: old offset
    };

    const char* ProgramChars() const { return reinterpret_cast<const char*>(program_.data()); }
    void ComputeOptimisations(bool startsExpensively);
    int LongestLiteralOnChain(int node) const;
    void ComputeRequiredText(int first, int longest);
    void ComputeCommonPrefix();
    void ComputeStartSet();
    void ClearGroups();
    const char* NextCandidate(const char* at) const;
    Outcome TryAt(const char* at, int64_t& budget);
    std::string_view GroupText(const char* matchText, int n) const;
    size_t ExpandInto(const char* tmpl, const char* matchText, char* out) const;

    std::vector<uint8_t> program_;  // empty when nothing is compiled
    uint8_t firstChar_ = 0;
    int anchored_ = 0;
    int mustHaveOffset_ = -1;  // into program_, -1 when none
    int mustHaveLength_ = 0;
    int groupCount_ = kGroups - 1;  // groups of the program: 1 to groupCount_
    std::string requiredText_;
    bool requiredAtStart_ = false;
    // Bytes a match can start with; valid only when useStartSet_ (a match
    // can then start only at such a byte, or at offset 0 through "^").
    bool startSet_[256] = {};
    bool useStartSet_ = false;
    int startByte_ = -1;  // the only member of startSet_, or -1

    const char* subject_ = nullptr;  // of the last Execute
    const char* subjectEnd_ = nullptr;
    int groupStart_[kGroups];  // offsets into subject_, -1 when unset
    int groupEnd_[kGroups];
    // The subject from the match start; the block is kept between runs.
    std::unique_ptr<char[]> subjectCopy_;
    size_t subjectCopyCapacity_ = 0;
    bool haveSubjectCopy_ = false;
    std::vector<BacktrackEntry> backtrack_;  // kept between runs to save allocations

    int64_t workLimit_ = kDefaultWorkLimit;
    bool notAtLineStart_ = false;
    int64_t workUsed_ = 0;
    Outcome outcome_ = Outcome::NoMatch;
};
