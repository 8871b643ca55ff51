// SECEditRegex: the two-pass compiler to the byte program, the optimisation
// data, Execute with its bounded backtracking matcher, Expand and Dump.
#include "edit_regex.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "edit_find_bytes.h"

namespace {

constexpr int kNodeHeader = 3;  // kind byte + 16-bit next-offset

bool IsRepeatOperator(unsigned char c) {
    return c == '*' || c == '+' || c == '?';
}

bool IsSpecial(unsigned char c) {
    return c != 0 && std::strchr("^$.[()|?+*\\", c) != nullptr;
}

bool HasStringOperand(uint8_t kind) {
    return kind == SECEditRegex::NodeLiteral || kind == SECEditRegex::NodeInSet ||
           kind == SECEditRegex::NodeNotInSet;
}

int StoredOffset(const uint8_t* program, int node) {
    return static_cast<int16_t>(program[node + 1] | (program[node + 2] << 8));
}

// The node that follows node in its chain, or -1 when it has none.
int NextNode(const uint8_t* program, int node) {
    const int offset = StoredOffset(program, node);
    if (offset == 0)
        return -1;
    return program[node] == SECEditRegex::NodeLoopBack ? node - offset : node + offset;
}

// The group number of a group-open (or group-close) node kind, else 0.
int GroupOpened(uint8_t kind) {
    const int n = kind - SECEditRegex::NodeGroupOpen;
    return n >= 1 && n < SECEditRegex::kGroups ? n : 0;
}
int GroupClosed(uint8_t kind) {
    const int n = kind - SECEditRegex::NodeGroupClose;
    return n >= 1 && n < SECEditRegex::kGroups ? n : 0;
}

// Fewest bytes a simple repeat takes: 1 for "+", 0 for "*".
int RepeatMinimum(const uint8_t* program, int node) {
    return program[node] == SECEditRegex::NodePlusSimple ? 1 : 0;
}

const char* StringOperand(const uint8_t* program, int node) {
    return reinterpret_cast<const char*>(program + node + kNodeHeader);
}

// What a parse step tells its caller about the text it parsed.
struct ParseFlags {
    bool hasWidth = false;           // cannot match the empty string
    bool simple = false;             // matches exactly one byte
    bool startsExpensively = false;  // begins with a "*" or "+"
};

// Recursive-descent parser that either measures the program (code null) or
// emits it into a zero-filled block of the measured size. Both passes run the
// same code, so the sizes agree; the emitting pass still refuses to write
// past the block. Parse functions return a node offset, or -1 on an error.
class RegexCompiler {
  public:
    RegexCompiler(const char* pattern, uint8_t* code, int capacity)
        : parse_(reinterpret_cast<const unsigned char*>(pattern)),
          code_(code),
          capacity_(capacity) {}

    bool Run(bool& startsExpensively) {
        ParseFlags flags;
        const int start = Expression(false, flags);
        startsExpensively = flags.startsExpensively;
        return start >= 0 && !failed_;
    }
    int Size() const { return size_; }
    int Groups() const { return groups_; }

  private:
    int Expression(bool paren, ParseFlags& flags);
    int Branch(ParseFlags& flags);
    int Piece(ParseFlags& flags);
    int Atom(ParseFlags& flags);
    int Set(ParseFlags& flags);
    int LiteralRun(ParseFlags& flags);
    void StarOfComplex(int operand);
    void PlusOfComplex(int operand);
    void Optional(int operand);

    int Node(uint8_t kind);
    void Byte(uint8_t b);
    void Insert(uint8_t kind, int at);
    void Tail(int chain, int target);
    void OperandTail(int node, int target);
    int Error() {
        failed_ = true;
        return -1;
    }
    bool Room(int bytes) {
        if (size_ + bytes > capacity_)
            failed_ = true;
        return !failed_;
    }

    const unsigned char* parse_;
    uint8_t* code_;  // null while measuring
    int capacity_;
    int size_ = 0;
    int groups_ = 0;
    bool failed_ = false;
};

int RegexCompiler::Node(uint8_t kind) {
    const int at = size_;
    if (code_ && Room(kNodeHeader))
        code_[at] = kind;  // link bytes stay 0
    size_ += kNodeHeader;
    return at;
}

void RegexCompiler::Byte(uint8_t b) {
    if (code_ && Room(1))
        code_[size_] = b;
    size_ += 1;
}

// Moves everything from at onwards up by one node header and puts a node of
// kind there (the repeat operators wrap an operand already emitted).
void RegexCompiler::Insert(uint8_t kind, int at) {
    if (code_ && Room(kNodeHeader)) {
        std::memmove(code_ + at + kNodeHeader, code_ + at, size_ - at);
        code_[at] = kind;
        code_[at + 1] = code_[at + 2] = 0;
    }
    size_ += kNodeHeader;
}

// Links the last node of the chain that starts at chain to target.
void RegexCompiler::Tail(int chain, int target) {
    if (!code_ || failed_ || chain < 0)
        return;
    int last = chain;
    for (int next = NextNode(code_, last); next >= 0; next = NextNode(code_, last))
        last = next;
    const int offset = code_[last] == SECEditRegex::NodeLoopBack ? last - target : target - last;
    code_[last + 1] = static_cast<uint8_t>(offset & 0xFF);
    code_[last + 2] = static_cast<uint8_t>((offset >> 8) & 0xFF);
}

// Links the end of an alternative's body to target.
void RegexCompiler::OperandTail(int node, int target) {
    if (!code_ || failed_ || node < 0 || code_[node] != SECEditRegex::NodeAlternative)
        return;
    Tail(node + kNodeHeader, target);
}

// expression := branch ( "|" branch )*, optionally as group n in parentheses.
int RegexCompiler::Expression(bool paren, ParseFlags& flags) {
    flags = ParseFlags{.hasWidth = true};
    int start = -1;
    int group = 0;
    if (paren) {
        if (groups_ >= SECEditRegex::kGroups - 1)
            return Error();
        group = ++groups_;
        start = Node(SECEditRegex::NodeGroupOpen + group);
    }
    for (bool first = true;; first = false) {
        if (!first)
            ++parse_;  // the "|"
        ParseFlags branchFlags;
        const int branch = Branch(branchFlags);
        if (branch < 0)
            return -1;
        if (start < 0) {
            start = branch;
        } else {
            Tail(start, branch);
        }
        if (!branchFlags.hasWidth)
            flags.hasWidth = false;
        flags.startsExpensively |= branchFlags.startsExpensively;
        if (*parse_ != '|')
            break;
    }
    const int ender = Node(paren ? SECEditRegex::NodeGroupClose + group : SECEditRegex::NodeEnd);
    Tail(start, ender);
    if (code_ && !failed_) {
        for (int node = start; node >= 0; node = NextNode(code_, node))
            OperandTail(node, ender);
    }
    if (paren) {
        if (*parse_ != ')')
            return Error();  // "(" without ")"
        ++parse_;
    } else if (*parse_ != '\0') {
        return Error();  // ")" without "("
    }
    return start;
}

// branch := piece*, as one alternative whose body is the chain of pieces.
int RegexCompiler::Branch(ParseFlags& flags) {
    flags = ParseFlags{};
    const int alternative = Node(SECEditRegex::NodeAlternative);
    int chain = -1;
    while (*parse_ != '\0' && *parse_ != '|' && *parse_ != ')') {
        ParseFlags pieceFlags;
        const int piece = Piece(pieceFlags);
        if (piece < 0)
            return -1;
        flags.hasWidth |= pieceFlags.hasWidth;
        if (chain < 0) {
            flags.startsExpensively |= pieceFlags.startsExpensively;
        } else {
            Tail(chain, piece);
        }
        chain = piece;
    }
    if (chain < 0)
        Node(SECEditRegex::NodeEmpty);
    return alternative;
}

// x* of a group: Alternative{x, LoopBack to this alternative}, Alternative{Empty}.
void RegexCompiler::StarOfComplex(int operand) {
    Insert(SECEditRegex::NodeAlternative, operand);
    OperandTail(operand, Node(SECEditRegex::NodeLoopBack));
    OperandTail(operand, operand);
    Tail(operand, Node(SECEditRegex::NodeAlternative));
    Tail(operand, Node(SECEditRegex::NodeEmpty));
}

// x+ of a group: x, Alternative{LoopBack to x}, Alternative{Empty}.
void RegexCompiler::PlusOfComplex(int operand) {
    const int loop = Node(SECEditRegex::NodeAlternative);
    Tail(operand, loop);
    Tail(Node(SECEditRegex::NodeLoopBack), operand);
    Tail(loop, Node(SECEditRegex::NodeAlternative));
    Tail(operand, Node(SECEditRegex::NodeEmpty));
}

// x?: Alternative{x}, Alternative{Empty}.
void RegexCompiler::Optional(int operand) {
    Insert(SECEditRegex::NodeAlternative, operand);
    Tail(operand, Node(SECEditRegex::NodeAlternative));
    const int empty = Node(SECEditRegex::NodeEmpty);
    Tail(operand, empty);
    OperandTail(operand, empty);
}

// piece := atom [ "*" | "+" | "?" ]
int RegexCompiler::Piece(ParseFlags& flags) {
    ParseFlags atomFlags;
    const int atom = Atom(atomFlags);
    if (atom < 0)
        return -1;
    const unsigned char op = *parse_;
    if (!IsRepeatOperator(op)) {
        flags = atomFlags;
        return atom;
    }
    if (!atomFlags.hasWidth && op != '?')
        return Error();  // repeats what can be empty
    if (op == '*') {
        flags = ParseFlags{.startsExpensively = true};
        if (atomFlags.simple) {
            Insert(SECEditRegex::NodeStarSimple, atom);
        } else {
            StarOfComplex(atom);
        }
    } else if (op == '+') {
        flags = ParseFlags{.hasWidth = true, .startsExpensively = true};
        if (atomFlags.simple) {
            Insert(SECEditRegex::NodePlusSimple, atom);
        } else {
            PlusOfComplex(atom);
        }
    } else {
        flags = ParseFlags{};
        Optional(atom);
    }
    ++parse_;
    if (IsRepeatOperator(*parse_))
        return Error();  // a** or a+?
    return atom;
}

int RegexCompiler::Atom(ParseFlags& flags) {
    flags = ParseFlags{};
    const unsigned char c = *parse_++;
    switch (c) {
        case '^':
            return Node(SECEditRegex::NodeLineStart);
        case '$':
            return Node(SECEditRegex::NodeLineEnd);
        case '.':
            flags.hasWidth = flags.simple = true;
            return Node(SECEditRegex::NodeAnyChar);
        case '[':
            return Set(flags);
        case '(': {
            ParseFlags inner;
            const int group = Expression(true, inner);
            flags.hasWidth = inner.hasWidth;
            flags.startsExpensively = inner.startsExpensively;
            return group;
        }
        case '\0':
        case '|':
        case ')':
            return Error();  // the branch loop stops before these
        case '?':
        case '+':
        case '*':
            return Error();  // a repeat with nothing to repeat
        case '\\': {
            if (*parse_ == '\0')
                return Error();  // trailing backslash
            flags.hasWidth = flags.simple = true;
            const int node = Node(SECEditRegex::NodeLiteral);
            Byte(*parse_++);
            Byte(0);
            return node;
        }
        default:
            --parse_;
            return LiteralRun(flags);
    }
}

// "[" set "]": members, ranges, "]" or "-" first as members, "^" complements.
int RegexCompiler::Set(ParseFlags& flags) {
    const bool complement = *parse_ == '^';
    if (complement)
        ++parse_;
    const int node = Node(complement ? SECEditRegex::NodeNotInSet : SECEditRegex::NodeInSet);
    if (*parse_ == ']' || *parse_ == '-')
        Byte(*parse_++);
    while (*parse_ != '\0' && *parse_ != ']') {
        if (*parse_ != '-') {
            Byte(*parse_++);
            continue;
        }
        ++parse_;
        if (*parse_ == ']' || *parse_ == '\0') {
            Byte('-');
            continue;
        }
        const int from = parse_[-2];  // the byte before the "-", already a member
        const int to = *parse_++;
        if (to < from)
            return Error();
        for (int b = from + 1; b <= to; ++b)
            Byte(static_cast<uint8_t>(b));
    }
    if (*parse_ != ']')
        return Error();  // no closing "]"
    ++parse_;
    Byte(0);
    flags.hasWidth = flags.simple = true;
    return node;
}

// A run of ordinary bytes is one literal; before a repeat operator its last
// byte is left for the next atom, so "ab*" repeats only the "b".
int RegexCompiler::LiteralRun(ParseFlags& flags) {
    int length = 0;
    while (parse_[length] != '\0' && !IsSpecial(parse_[length]))
        ++length;
    if (length > 1 && IsRepeatOperator(parse_[length]))
        --length;
    flags.hasWidth = true;
    flags.simple = length == 1;
    const int node = Node(SECEditRegex::NodeLiteral);
    for (int i = 0; i < length; ++i)
        Byte(*parse_++);
    Byte(0);
    return node;
}

// Computes the bytes that can begin a match of the chain at node, into set.
// Gives up (false) where a match could begin without consuming a byte other
// than through "^" (which only ever matches at offset 0, always tried).
class StartSetBuilder {
  public:
    StartSetBuilder(const uint8_t* program, bool* set) : program_(program), set_(set) {}

    bool Add(int node, int depth) {
        if (depth > kMaxDepth)
            return false;
        while (node >= 0) {
            if (--budget_ < 0)
                return false;
            switch (program_[node]) {
                case SECEditRegex::NodeLineStart:
                    return true;
                case SECEditRegex::NodeAnyChar:
                case SECEditRegex::NodeInSet:
                case SECEditRegex::NodeNotInSet:
                case SECEditRegex::NodeLiteral:
                    AddSingle(node);
                    return true;
                case SECEditRegex::NodePlusSimple:
                    AddSingle(node + kNodeHeader);
                    return true;
                case SECEditRegex::NodeStarSimple:
                    AddSingle(node + kNodeHeader);
                    break;
                case SECEditRegex::NodeEmpty:
                case SECEditRegex::NodeLoopBack:
                    break;
                case SECEditRegex::NodeAlternative:
                    return AddAlternatives(node, depth);
                default:
                    if (GroupOpened(program_[node]) || GroupClosed(program_[node]))
                        break;
                    return false;  // end of program or "$": an empty match is possible
            }
            node = NextNode(program_, node);
        }
        return false;
    }

  private:
    static constexpr int kMaxDepth = 32;

    bool AddAlternatives(int node, int depth) {
        const int next = NextNode(program_, node);
        if (next < 0 || program_[next] != SECEditRegex::NodeAlternative)
            return Add(node + kNodeHeader, depth + 1);
        for (int alt = node; alt >= 0 && program_[alt] == SECEditRegex::NodeAlternative;
             alt = NextNode(program_, alt)) {
            if (!Add(alt + kNodeHeader, depth + 1))
                return false;
        }
        return true;
    }

    void AddSingle(int node) {
        const auto* operand = reinterpret_cast<const unsigned char*>(StringOperand(program_, node));
        switch (program_[node]) {
            case SECEditRegex::NodeLiteral:
                set_[operand[0]] = true;
                break;
            case SECEditRegex::NodeInSet:
                for (; *operand; ++operand)
                    set_[*operand] = true;
                break;
            case SECEditRegex::NodeNotInSet: {
                bool excluded[256] = {};
                for (; *operand; ++operand)
                    excluded[*operand] = true;
                for (int b = 1; b < 256; ++b)
                    set_[b] = set_[b] || !excluded[b];
                break;
            }
            default:  // any byte
                for (int b = 1; b < 256; ++b)
                    set_[b] = true;
        }
    }

    const uint8_t* program_;
    bool* set_;
    int budget_ = 4096;
};

const char* KindName(uint8_t kind) {
    static const char* const names[] = {"End",     "LineStart", "LineEnd",     "AnyChar",
                                        "InSet",   "NotInSet",  "Alternative", "LoopBack",
                                        "Literal", "Empty",     "StarSimple",  "PlusSimple"};
    if (kind < sizeof names / sizeof names[0])
        return names[kind];
    if (GroupClosed(kind))
        return "GroupClose";
    if (GroupOpened(kind))
        return "GroupOpen";
    return "?";
}

}  // namespace

// The backtracking matcher. Each choice point (another alternative, a shorter
// repeat) and each group position it overwrites goes on an explicit stack, so
// the depth of a match costs heap entries, not machine stack. Every node
// visited, byte counted and entry popped costs a step of the budget.
class SECEditRegexMatcher {
  public:
    SECEditRegexMatcher(SECEditRegex& re, std::vector<SECEditRegex::BacktrackEntry>& stack,
                        int64_t budget)
        : re_(re),
          program_(re.program_.data()),
          subject_(re.subject_),
          end_(re.subjectEnd_),
          stack_(stack),
          budget_(budget) {}

    SECEditRegex::Outcome Run(const char* input, const char** matchEnd);
    int64_t Budget() const { return budget_; }

  private:
    using Entry = SECEditRegex::BacktrackEntry;
    enum EntryType : uint8_t { Alternative, Repeat, RestoreStart, RestoreEnd };

    bool MatchSingle(int node, const char*& input) const;
    int RepeatCount(int operand, const char* input) const;
    int LargestCount(int node, const char* base, int count);
    bool TakeRepeat(int node, const char* base, int count, const char*& input);
    bool Backtrack(int& node, const char*& input);
    bool Push(const Entry& entry) {
        if (static_cast<int>(stack_.size()) >= SECEditRegex::kMaxBacktrackEntries) {
            overflow_ = true;
            return false;
        }
        stack_.push_back(entry);
        return true;
    }
    void SetGroup(int* slots, EntryType type, int group, const char* input) {
        if (Push(Entry{type, static_cast<uint8_t>(group), 0, nullptr, slots[group]}))
            slots[group] = static_cast<int>(input - subject_);
    }

    SECEditRegex& re_;
    const uint8_t* program_;
    const char* subject_;
    const char* end_;
    std::vector<Entry>& stack_;
    int64_t budget_;
    bool overflow_ = false;
};

bool SECEditRegexMatcher::MatchSingle(int node, const char*& input) const {
    const unsigned char c = static_cast<unsigned char>(*input);
    switch (program_[node]) {
        case SECEditRegex::NodeAnyChar:
            if (c == 0)
                return false;
            break;
        case SECEditRegex::NodeInSet:
            if (c == 0 || !std::strchr(StringOperand(program_, node), c))
                return false;
            break;
        case SECEditRegex::NodeNotInSet:
            if (c == 0 || std::strchr(StringOperand(program_, node), c))
                return false;
            break;
        default:
            return false;
    }
    ++input;
    return true;
}

// How many bytes in a row from input the single-byte node operand matches.
int SECEditRegexMatcher::RepeatCount(int operand, const char* input) const {
    const char* text = StringOperand(program_, operand);
    switch (program_[operand]) {
        case SECEditRegex::NodeAnyChar:
            return static_cast<int>(end_ - input);
        case SECEditRegex::NodeInSet:
            return static_cast<int>(std::strspn(input, text));
        case SECEditRegex::NodeNotInSet:
            return static_cast<int>(std::strcspn(input, text));
        case SECEditRegex::NodeLiteral: {
            int n = 0;
            while (input[n] != '\0' && input[n] == text[0])
                ++n;
            return n;
        }
        default:
            return 0;
    }
}

// The largest repeat count from count down to the repeat's minimum after
// which the rest can start (when the rest begins with a literal, the input
// must hold its first byte there); -1 when there is none.
int SECEditRegexMatcher::LargestCount(int node, const char* base, int count) {
    const int minimum = RepeatMinimum(program_, node);
    if (count < minimum)
        return -1;
    const int next = NextNode(program_, node);
    if (next < 0 || program_[next] != SECEditRegex::NodeLiteral)
        return count;
    const char first = *StringOperand(program_, next);
    const void* found = memrchr(base + minimum, first, count - minimum + 1);
    const int largest = found ? static_cast<int>(static_cast<const char*>(found) - base) : -1;
    budget_ -= count - (found ? largest : minimum) + 1;
    return largest;
}

// Tries the repeat at node with at most count bytes from base: takes the
// largest usable count, remembers the smaller ones as a choice point and
// moves input past the bytes taken. False when no count is usable.
bool SECEditRegexMatcher::TakeRepeat(int node, const char* base, int count, const char*& input) {
    const int chosen = LargestCount(node, base, count);
    if (chosen < 0)
        return false;
    if (chosen > RepeatMinimum(program_, node) && !Push(Entry{Repeat, 0, node, base, chosen - 1}))
        return false;
    input = base + chosen;
    return true;
}

// Returns to the most recent choice point: node and input are where to go on.
bool SECEditRegexMatcher::Backtrack(int& node, const char*& input) {
    int* starts = re_.groupStart_;
    int* ends = re_.groupEnd_;
    while (!stack_.empty() && !overflow_) {
        const Entry entry = stack_.back();
        stack_.pop_back();
        if (--budget_ < 0)
            return false;
        switch (entry.type) {
            case RestoreStart:
                starts[entry.group] = entry.count;
                break;
            case RestoreEnd:
                ends[entry.group] = entry.count;
                break;
            case Alternative: {
                input = entry.input;
                const int next = NextNode(program_, entry.node);
                if (next >= 0 && program_[next] == SECEditRegex::NodeAlternative &&
                    !Push(Entry{Alternative, 0, next, input, 0}))
                    return false;
                node = entry.node + kNodeHeader;
                return true;
            }
            case Repeat:
                if (!TakeRepeat(entry.node, entry.input, entry.count, input))
                    break;
                node = NextNode(program_, entry.node);
                if (node >= 0)
                    return true;
                break;
        }
    }
    return false;
}

SECEditRegex::Outcome SECEditRegexMatcher::Run(const char* input, const char** matchEnd) {
    stack_.clear();
    int node = 0;
    for (;;) {
        bool ok = true;
        if (--budget_ < 0)
            return SECEditRegex::Outcome::TooComplex;
        const uint8_t kind = program_[node];
        int next = NextNode(program_, node);
        switch (kind) {
            case SECEditRegex::NodeEnd:
                *matchEnd = input;
                return SECEditRegex::Outcome::Match;
            case SECEditRegex::NodeLineStart:
                ok = input == subject_ && !re_.notAtLineStart_;
                break;
            case SECEditRegex::NodeLineEnd:
                ok = *input == '\0';
                break;
            case SECEditRegex::NodeAnyChar:
            case SECEditRegex::NodeInSet:
            case SECEditRegex::NodeNotInSet:
                ok = MatchSingle(node, input);
                break;
            case SECEditRegex::NodeLiteral: {
                const char* literal = StringOperand(program_, node);
                const size_t length = std::strlen(literal);
                ok = *literal == *input && std::strncmp(literal, input, length) == 0;
                if (ok)
                    input += length;
                break;
            }
            case SECEditRegex::NodeEmpty:
            case SECEditRegex::NodeLoopBack:
                break;
            case SECEditRegex::NodeAlternative:
                // A lone alternative is entered directly; otherwise the later
                // ones are remembered to be tried in order on failure.
                if (next >= 0 && program_[next] == SECEditRegex::NodeAlternative)
                    ok = Push(Entry{Alternative, 0, next, input, 0});
                next = node + kNodeHeader;
                break;
            case SECEditRegex::NodeStarSimple:
            case SECEditRegex::NodePlusSimple: {
                const int count = RepeatCount(node + kNodeHeader, input);
                budget_ -= count;
                ok = TakeRepeat(node, input, count, input);
                break;
            }
            default:
                if (GroupOpened(kind)) {
                    SetGroup(re_.groupStart_, RestoreStart, GroupOpened(kind), input);
                } else if (GroupClosed(kind)) {
                    SetGroup(re_.groupEnd_, RestoreEnd, GroupClosed(kind), input);
                } else {
                    ok = false;  // not a node of this program
                }
                ok = ok && !overflow_;
        }
        if (ok && next >= 0) {
            node = next;
            continue;
        }
        if (!Backtrack(node, input)) {
            return overflow_ || budget_ < 0 ? SECEditRegex::Outcome::TooComplex
                                            : SECEditRegex::Outcome::NoMatch;
        }
    }
}

SECEditRegex::SECEditRegex() {
    std::fill(std::begin(groupStart_), std::end(groupStart_), -1);
    std::fill(std::begin(groupEnd_), std::end(groupEnd_), -1);
}

SECEditRegex::~SECEditRegex() = default;

// Groups beyond the program's last one are never set, so stay cleared.
void SECEditRegex::ClearGroups() {
    for (int i = 0; i <= groupCount_; ++i)
        groupStart_[i] = groupEnd_[i] = -1;
}

bool SECEditRegex::Compile(const char* pattern) {
    program_.clear();
    groupCount_ = kGroups - 1;
    ClearGroups();
    firstChar_ = 0;
    anchored_ = 0;
    mustHaveOffset_ = -1;
    mustHaveLength_ = 0;
    useStartSet_ = false;
    requiredText_.clear();
    requiredAtStart_ = false;
    if (!pattern)
        return false;

    bool startsExpensively = false;
    RegexCompiler measure(pattern, nullptr, 0);
    if (!measure.Run(startsExpensively) || measure.Size() > kMaxProgramSize)
        return false;
    try {
        program_.assign(measure.Size(), 0);
    } catch (const std::bad_alloc&) {
        program_.clear();
        return false;
    }
    RegexCompiler emit(pattern, program_.data(), static_cast<int>(program_.size()));
    if (!emit.Run(startsExpensively) || emit.Size() != measure.Size()) {
        program_.clear();
        return false;
    }
    groupCount_ = emit.Groups();
    ComputeOptimisations(startsExpensively);
    return true;
}

// firstChar, anchored and mustHave from the only top-level branch; and the
// set of possible first bytes, which lets Execute skip hopeless offsets.
void SECEditRegex::ComputeOptimisations(bool startsExpensively) {
    const uint8_t* program = program_.data();
    const int second = NextNode(program, 0);
    if (second >= 0 && program[second] == NodeEnd) {
        const int first = kNodeHeader;
        if (program[first] == NodeLiteral) {
            firstChar_ = program[first + kNodeHeader];
        } else if (program[first] == NodeLineStart) {
            anchored_ = 1;
        }
        const int longest = LongestLiteralOnChain(first);
        if (startsExpensively && longest >= 0) {
            mustHaveOffset_ = longest + kNodeHeader;
            mustHaveLength_ = static_cast<int>(std::strlen(StringOperand(program, longest)));
        }
        ComputeRequiredText(first, longest);
    } else {
        ComputeCommonPrefix();
    }
    if (!anchored_ && !firstChar_)
        ComputeStartSet();
}

// The longest literal met along the chain from node (the later one on equal
// lengths); the chain's nodes are those every match passes through. -1 when
// there is none.
int SECEditRegex::LongestLiteralOnChain(int node) const {
    const uint8_t* program = program_.data();
    int longest = -1;
    size_t longestLength = 0;
    for (int steps = 0; node >= 0 && steps < kMaxProgramSize;
         node = NextNode(program, node), ++steps) {
        if (program[node] != NodeLiteral)
            continue;
        const size_t length = std::strlen(StringOperand(program, node));
        if (length >= longestLength) {
            longest = node;
            longestLength = length;
        }
    }
    return longest;
}

// For one branch: "^" followed by a literal puts that literal at the start of
// every match; otherwise the longest literal on the chain is somewhere in it.
void SECEditRegex::ComputeRequiredText(int first, int longest) {
    const uint8_t* program = program_.data();
    const int afterAnchor = anchored_ ? NextNode(program, first) : -1;
    if (afterAnchor >= 0 && program[afterAnchor] == NodeLiteral) {
        requiredText_ = StringOperand(program, afterAnchor);
        requiredAtStart_ = true;
    } else if (longest >= 0) {
        requiredText_ = StringOperand(program, longest);
    }
}

// For several branches: when each one begins with a literal, every match
// begins with their common prefix.
void SECEditRegex::ComputeCommonPrefix() {
    const uint8_t* program = program_.data();
    bool first = true;
    for (int alt = 0; alt >= 0 && program[alt] == NodeAlternative; alt = NextNode(program, alt)) {
        const int body = alt + kNodeHeader;
        if (program[body] != NodeLiteral) {
            requiredText_.clear();
            return;
        }
        const std::string_view literal = StringOperand(program, body);
        if (first) {
            requiredText_ = literal;
            first = false;
            continue;
        }
        size_t common = 0;
        while (common < requiredText_.size() && common < literal.size() &&
               requiredText_[common] == literal[common])
            ++common;
        requiredText_.resize(common);
    }
}

void SECEditRegex::ComputeStartSet() {
    std::memset(startSet_, 0, sizeof startSet_);
    StartSetBuilder builder(program_.data(), startSet_);
    useStartSet_ = builder.Add(0, 0);
    startByte_ = -1;
    int members = 0;
    for (int b = 1; b < 256; ++b) {
        if (!startSet_[b])
            continue;
        ++members;
        startByte_ = b;
    }
    if (members != 1)
        startByte_ = -1;
}

SECEditRegex::Outcome SECEditRegex::TryAt(const char* at, int64_t& budget) {
    ClearGroups();
    SECEditRegexMatcher matcher(*this, backtrack_, budget);
    const char* matchEnd = nullptr;
    const Outcome outcome = matcher.Run(at, &matchEnd);
    budget = matcher.Budget();
    if (outcome != Outcome::Match)
        return outcome;
    groupStart_[0] = static_cast<int>(at - subject_);
    groupEnd_[0] = static_cast<int>(matchEnd - subject_);
    const size_t rest = static_cast<size_t>(subjectEnd_ - at);
    if (rest + 1 > subjectCopyCapacity_) {
        subjectCopyCapacity_ = std::max<size_t>(rest + 1, 256);
        subjectCopy_.reset(new (std::nothrow) char[subjectCopyCapacity_]);
        if (!subjectCopy_)
            subjectCopyCapacity_ = 0;
    }
    haveSubjectCopy_ = subjectCopy_ != nullptr;
    if (haveSubjectCopy_)
        std::memcpy(subjectCopy_.get(), at, rest + 1);
    return outcome;
}

// The next offset from at onwards where a match may start, or null.
const char* SECEditRegex::NextCandidate(const char* at) const {
    if (at > subjectEnd_)
        return nullptr;
    if (firstChar_)
        return static_cast<const char*>(std::memchr(at, firstChar_, subjectEnd_ - at));
    if (!useStartSet_)
        return at;
    if (startByte_ >= 0)
        return static_cast<const char*>(std::memchr(at, startByte_, subjectEnd_ - at));
    for (; at < subjectEnd_; ++at) {
        if (startSet_[static_cast<unsigned char>(*at)])
            return at;
    }
    return nullptr;
}

int SECEditRegex::Execute(const char* subject) {
    return Execute(subject, subject ? std::strlen(subject) : 0);
}

int SECEditRegex::Execute(const char* subject, size_t length) {
    haveSubjectCopy_ = false;
    ClearGroups();
    outcome_ = Outcome::NoMatch;
    workUsed_ = 0;
    if (program_.empty() || !subject)
        return -1;
    subject_ = subject;
    subjectEnd_ = subject + length;
    if (mustHaveOffset_ >= 0 && !SECEditFindBytes(subject, length, mustHave(), mustHaveLength_))
        return -1;

    int64_t budget = workLimit_;
    Outcome outcome = Outcome::NoMatch;
    const char* at = subject;
    if (anchored_ || useStartSet_) {
        // "^" can only match at offset 0, which is tried whatever its byte.
        outcome = TryAt(subject, budget);
        at = anchored_ ? nullptr : subject + 1;
    }
    while (outcome == Outcome::NoMatch && at && (at = NextCandidate(at))) {
        outcome = TryAt(at, budget);
        if (outcome == Outcome::NoMatch)
            ++at;
    }
    workUsed_ = workLimit_ - budget;
    outcome_ = outcome;
    if (outcome != Outcome::Match) {
        ClearGroups();
        return -1;
    }
    return groupStart_[0];
}

const char* SECEditRegex::groupStart(int n) const {
    if (n < 0 || n >= kGroups || groupStart_[n] < 0)
        return nullptr;
    return subject_ + groupStart_[n];
}

const char* SECEditRegex::groupEnd(int n) const {
    if (n < 0 || n >= kGroups || groupEnd_[n] < 0)
        return nullptr;
    return subject_ + groupEnd_[n];
}

// Group n of the last match as text inside matchText; empty when unset.
std::string_view SECEditRegex::GroupText(const char* matchText, int n) const {
    const int start = groupStart_[n];
    const int end = groupEnd_[n];
    if (!matchText || start < groupStart_[0] || end < start)
        return {};
    return std::string_view(matchText + (start - groupStart_[0]), end - start);
}

// Writes the expansion of tmpl into out (when not null); returns its length.
size_t SECEditRegex::ExpandInto(const char* tmpl, const char* matchText, char* out) const {
    size_t length = 0;
    auto put = [&](std::string_view text) {
        if (out && !text.empty())
            std::memcpy(out + length, text.data(), text.size());
        length += text.size();
    };
    for (const char* p = tmpl; *p != '\0'; ++p) {
        if (*p == '&') {
            put(GroupText(matchText, 0));
        } else if (*p == '\\' && p[1] >= '0' && p[1] <= '9') {
            put(GroupText(matchText, *++p - '0'));
        } else if (*p == '\\' && (p[1] == '\\' || p[1] == '&')) {
            put(std::string_view(++p, 1));
        } else {
            put(std::string_view(p, 1));
        }
    }
    return length;
}

std::unique_ptr<char[]> SECEditRegex::Expand(const char* tmpl, const char* matchText) const {
    if (!tmpl)
        return nullptr;
    if (!matchText && groupStart_[0] >= 0) {
        if (!haveSubjectCopy_)
            return nullptr;  // memory ran out at the match
        matchText = subjectCopy_.get();
    }
    const size_t length = ExpandInto(tmpl, matchText, nullptr);
    std::unique_ptr<char[]> result(new (std::nothrow) char[length + 1]);
    if (!result)
        return nullptr;
    ExpandInto(tmpl, matchText, result.get());
    result[length] = '\0';
    return result;
}

std::string SECEditRegex::Dump() const {
    std::string out;
    const uint8_t* program = program_.data();
    const int size = static_cast<int>(program_.size());
    for (int node = 0; node + kNodeHeader <= size;) {
        const uint8_t kind = program[node];
        char line[64];
        std::snprintf(line, sizeof line, "%d: %s", node, KindName(kind));
        out += line;
        if (GroupOpened(kind) || GroupClosed(kind))
            out += std::to_string(kind % 10);
        int length = kNodeHeader;
        if (HasStringOperand(kind)) {
            const char* operand = StringOperand(program, node);
            out += " \"";
            for (const char* c = operand; *c; ++c) {
                if (static_cast<unsigned char>(*c) < 0x20 ||
                    static_cast<unsigned char>(*c) > 0x7E) {
                    std::snprintf(line, sizeof line, "\\x%02X", static_cast<unsigned char>(*c));
                    out += line;
                } else {
                    out += *c;
                }
            }
            out += '"';
            length += static_cast<int>(std::strlen(operand)) + 1;
        }
        const int next = NextNode(program, node);
        out += next < 0 ? std::string(" -> none") : " -> " + std::to_string(next);
        out += '\n';
        node += length;
    }
    return out;
}
