// SECEditBuffer: the text of one document as a list of lines, with the
// editor settings read from the profile, the file's line-end convention, the
// language configuration used for colouring, and the undo list. Views work on
// it directly; it knows nothing of windows and never throws. Operations
// return 0 for success or a message number (edit_messages.h); file
// operations return an errno value for failures of the system.
//
// The implementation is split by concern: edit_buffer.cpp (life cycle,
// settings, line list), edit_columns.cpp (column arithmetic, line ends,
// splitting text into lines), edit_primitives.cpp (editing), edit_extract.cpp
// (GetText and friends), edit_file.cpp (reading and writing, over the system
// calls of edit_file_system.cpp), edit_language.cpp and edit_classify.cpp
// (language and colouring), edit_undo.cpp (undo list).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "edit_line.h"
#include "edit_messages.h"
#include "edit_profile.h"
#include "edit_undo.h"
#include "ini_file.h"
#include "line_arena.h"

struct SECEditSearch;  // a find request, declared with the search code
class SECEditQuoteMap;
class SECEditLineBatch;
struct stat;

// One slot of the keyword hash table; an empty slot has an empty text.
struct SECEditKeywordSlot {
    char text[24];
    int32_t length;
    int32_t color;  // -1 until first looked up
};
constexpr int SECEditKeywordSlots = 2048;
constexpr int SECEditLandmarkSpacing = 1024;  // lines between the line index's landmarks

// Attribute bits of one display column, as classified for painting.
enum SECEditAttribute : uint8_t {
    SECEditAttrText = 2,
    SECEditAttrKeyword = 4,
    SECEditAttrString = 8,
    SECEditAttrComment = 0x10,
};

// A keyword found while classifying a line: its columns and colour.
struct SECEditKeywordRun {
    int start;
    int end;  // one past the last column
    uint32_t color;
};

class SECEditBuffer {
  public:
    // Reads its settings from profile, or from SECEditAppProfile() when null.
    // The profile must outlive the buffer.
    explicit SECEditBuffer(SECEditProfile* profile = nullptr);
    virtual ~SECEditBuffer();
    SECEditBuffer(const SECEditBuffer&) = delete;
    SECEditBuffer& operator=(const SECEditBuffer&) = delete;

    // --- Virtual operations (a derived buffer may replace any of them) ---
    virtual int IsModified();
    virtual void SetModified(int modified);
    virtual void SetLockFiles(int lock);
    virtual int GetLockFiles();
    virtual void SetReadOnly(int readOnly);
    virtual int IsReadOnly();
    virtual void SetWordWrap(int wrap);
    virtual int GetWordWrap();
    virtual void SetInsertMode(int insert);
    virtual int GetInsertMode();
    virtual void SetTabSize(int size);  // below 1 counts as 1
    virtual int GetTabSize();
    // Offset of the first comment start in text (kind set), or -1.
    virtual int FindCommentStart(const char* text, int length, int* kind);
    // Length of the comment of the given kind that begins at text.
    virtual int FindCommentEnd(const char* text, int length, int kind);
    // Next keyword at or after *cursor in a NUL-terminated text: 1 and the
    // word's start and end relative to the cursor passed in; the cursor moves
    // to the word. foundKeywordColor gets the keyword's colour.
    virtual int FindKeyword(const char** cursor, int* start, int* end);
    virtual int LoadKeywords();
    virtual bool IsInComment(SECEditLine* line, const char* start, const char* end,
                             const char* other);
    virtual bool LineStartsInComment(SECEditLine* line, int* kind);
    virtual void LoadLanguage();

    // --- Settings ---
    void LoadSettings();  // language first, then the editor values of profileSection
    SECEditProfile& Profile();
    // Where messages shown during an operation go (null: nowhere).
    void SetMessageSink(SECEditMessageSink* sink) { messageSink_ = sink; }

    // --- Line list ---
    SECEditLine* NewLine(int size);
    int FreeLine(SECEditLine* line);
    void FreeLines(SECEditLine* line);
    int GrowLine(SECEditLine* line, int size);
    void LinkAfter(SECEditLine* newLine, SECEditLine* line);
    static SECEditLine* FirstLine(SECEditLine* line, int* walked = nullptr);
    static SECEditLine* LastLine(SECEditLine* line);
    // Line numbers (edit_numbering.cpp). Line n (1-based), the last line
    // when n is beyond the end, walked to from the nearest landmark of the
    // line index.
    SECEditLine* GetLine(int n);
    // The 1-based number of a line of the list: the nearest landmark's
    // number and the steps back to it. Always current.
    int GetLineNumber(const SECEditLine* line) const;
    // Numbers the list that holds line afresh, after it was linked by hand;
    // returns the count, which becomes lineCount.
    int Renumber(SECEditLine* line);
    // Offset of the line's text end: its length without a trailing line end.
    int TextEnd(const SECEditLine* line) const;

    // --- Column arithmetic ---
    int OffsetToColumn(const SECEditLine* line, int offset) const;
    int ColumnToOffset(const SECEditLine* line, int column) const;
    int StringWidth(const char* text, int count) const;
    int FitWidth(const char* text) const;

    // --- Line ends ---
    static int DetectLineEnd(const char* text, int n);
    void SetLineEndType(int code);
    // Rewrites every line end of text into those of code; returns the length.
    int ConvertLineEnds(std::string& text, int code);
    // An unlinked chain of new lines from a NUL-terminated text, null when
    // empty. Lines wider than the maximum are cut (message 22610, once).
    SECEditLine* SplitIntoLines(const char* text);
    SECEditLine* SplitIntoLines(const char* text, int length);

    // --- Editing primitives (each fails with 22575 on a read-only buffer;
    // record 1 appends an undo entry) ---
    int InsertChar(SECEditPos pos, char c, int insert, int record);
    int InsertString(SECEditPos pos, const char* text, int insert, int record);
    int DeleteChar(SECEditPos pos, int record);
    int DeleteChars(SECEditPos pos, int count, int record);
    int SplitLine(SECEditPos pos, int record);
    int JoinLines(SECEditPos pos, int record);
    int DeleteRange(SECEditPos start, SECEditPos end, int record);
    int DeleteColumnBlock(SECEditPos corner1, SECEditPos corner2, int record);
    int InsertText(SECEditPos pos, const char* text, int length, int record,
                   int* outLength = nullptr);
    int InsertColumnText(SECEditPos pos, const char* text, int length, int record);
    int PadToPosition(SECEditPos& pos, int record);

    // --- Extracting text ---
    std::string GetText(SECEditPos start, SECEditPos end);
    std::string GetColumnText(SECEditPos corner1, SECEditPos corner2);
    static std::string ExpandTabs(const char* text, int length, int tabSize, int lineEndLength);
    // The same into out (its storage reused); the first cell of each tab
    // holds tabMark (a space, or byte 187 when tabs are shown).
    static void ExpandTabs(const char* text, int length, int tabSize, int lineEndLength,
                           char tabMark, std::string& out);
    static bool IsBefore(SECEditPos a, SECEditPos b);

    // --- Files ---
    int LoadFile(const char* path);
    int SaveFile(const char* path);
    int ReadLines(int fd, char* block, int blockSize);
    int InsertFile(SECEditPos& pos, const char* path, int record);

    // --- Language ---
    void LoadCharTables();
    int AddCommentPair(const char* start, const char* end);
    bool IsWordChar(unsigned char c) const;
    const char* NextWord(const char* text, int* length) const;
    static int KeywordHash(const char* text, int length);
    uint32_t KeywordColor(const char* keyword);
    static uint32_t ParseColor(const char* text);
    const char* FindFirst(std::string& delimiter, const char* text, int length);
    static const char* FindLast(const std::string& delimiter, const char* text, int length);
    static bool InQuotes(const char* text, int position);
    // Classifies the first length columns of one line as the painter expands
    // it (tabs expanded, NUL-terminated, the line end may follow): attrs gets
    // one combination of SECEditAttribute bits per column, keywords the
    // keywords in the order found. With colouring off every column is text.
    void ClassifyLine(SECEditLine* line, const char* expanded, int length,
                      std::vector<uint8_t>& attrs, std::vector<SECEditKeywordRun>& keywords);
    // The colour of a column with the given attribute (keyword columns take
    // the colour of their keyword run).
    uint32_t AttributeColor(uint8_t attr) const;

    // --- Undo ---
    // Appends an entry; kinds that carry text keep a copy of text (up to
    // its NUL, or its first length bytes). 0 when the copy failed.
    int RecordUndo(const SECEditUndoEntry& entry, const char* text);
    int RecordUndo(const SECEditUndoEntry& entry, const char* text, size_t length);
    int UndoGroup(int open);
    int Undo();
    int Redo();
    bool CanUndo() const { return undoPosition != 0; }
    bool CanRedo() const { return undoCount != 0 && undoPosition < undoCount; }
    void ResetUndo();
    // The text now is the text on disk: modified off, the saved undo
    // position here (a load or a save).
    void MarkSaved();

    // --- Search (defined with the search code) ---
    int FindText(SECEditPos& start, SECEditPos end, SECEditSearch& request);

    // --- State (fields in the order the engine declares them) ---
    std::vector<std::pair<std::string, std::string>> commentPairs;  // kinds 3, 4, ...
    SECEditLine* head = nullptr;
    SECEditUndoEntry* undoEntries = nullptr;  // SECEditUndoCapacity entries, one block
    int autoIndent = 1;
    int bookmarkCount = 0;
    // invariant: 0 <= undoPosition <= undoCount <= SECEditUndoCapacity
    int undoPosition = 0;
    int undoCount = 0;
    uint32_t groupStamp = 0;
    // The undoPosition at the last load or save; -1 once the entries that
    // led back to that text were dropped or discarded. The text is unmodified
    // exactly while undoPosition equals it.
    int savedUndoPosition = 0;
    int lockHandle = -1;  // read descriptor holding the file's lock, -1 when none
    int lineEndLength = 2;
    char lineEnd[4] = {'\r', '\n', 0, 0};
    int lineCount = 1;
    int modified = 0;
    int readOnly = 0;
    int wordWrap = 0;
    int tabSize = 3;  // invariant: >= 1
    int keepTabs = 1;
    int showTabs = 0;
    int insertMode = 1;
    int lockFiles = 0;
    int lineEndType = 0;
    std::string fontName = "Courier New";
    int fontSize = 9;
    int fontWeight = 400;
    int fontItalic = 0;
    int charSet = 0;
    int colouring = 0;
    int caseSensitive = 0;
    uint32_t keywordColor = 0xFF0000;
    uint32_t foundKeywordColor = 0;
    uint32_t quoteColor = 0x0000FF;
    uint32_t commentColor = 0x008000;
    uint32_t textColor = 0;
    uint32_t backgroundColor = 0xFFFFFF;
    std::string profileSection;
    std::string keywordFile;
    void* focusView = nullptr;  // the view that last had the focus (painting)
    // Line records freed so far. A view that keeps line records compares it
    // with the value it saw: while equal, every record it holds is still alive.
    uint64_t freedLineCount = 0;
    bool wordChars[256] = {};
    bool terminatorChars[256] = {};
    bool startChars[256] = {};
    std::unique_ptr<SECEditKeywordSlot[]> keywordTable;  // null until loaded
    std::string commentStart1, commentEnd1, commentStart2, commentEnd2;
    std::string keywordSection = "Keywords";

  private:
    // edit_buffer.cpp
    void Notify(int id, const std::string& text);
    SECEditLine* NewFilledLine(const char* text, int length, int size, SECEditLineBatch& batch,
                               size_t textLeft);
    // edit_columns.cpp
    struct Chain {  // an unlinked chain of new lines
        SECEditLine* first = nullptr;
        SECEditLine* last = nullptr;
        int count = 0;
        std::vector<SECEditLine*> marks;  // every SECEditLandmarkSpacing-th line
    };
    Chain SplitIntoChain(const char* text, int length);
    SECEditLine* SplitPiece(const char*& text, const char* end, const char* found, bool& reported,
                            SECEditLineBatch& batch);
    // edit_primitives.cpp
    int InsertCharAt(SECEditPos pos, char c, int insert, int record);
    int EnsureLineEnd(SECEditLine* line, int record);
    bool AppendLineEnd(SECEditLine* line);
    int PadLine(SECEditPos& pos, int record);
    void RemoveLineEnd(SECEditLine* line);
    void DropLine(SECEditLine* line);
    void UnlinkAndDrop(SECEditLine* first, SECEditLine* last);
    int JoinLinesUnchecked(SECEditPos pos, int record);
    int LinkChainInto(SECEditPos pos, const Chain& chain, std::string_view text, int record,
                      int* outLength);
    SECEditUndoEntry EntryAt(int kind, const SECEditLine* line, int offset) const;
    void RecordRange(int kind, SECEditPos start, SECEditPos end, std::string_view text = {});
    int SpreadTabAt(SECEditLine* line, int column, int record);
    // edit_file.cpp
    void ReleaseLock();
    int TakeLineEndType(const char* block, int length);
    bool TakeLineEnd(SECEditLine* line, int textEnd);
    int DropLinesRead(int result);
    bool EndsWithLineEnd(const SECEditLine* line) const;
    SECEditLine* LinkRead(SECEditLine* last, SECEditLine* chain);
    SECEditLine* UnlinkLast(SECEditLine* last);
    int WriteLines(int fd);
    int SaveReplacing(const std::string& target, const struct stat* original);
    int SaveInPlace(const std::string& target);
    int RewriteInPlace(const std::string& target, const std::string& old, std::string& backup);
    // edit_numbering.cpp
    std::vector<SECEditLine*>::iterator LandmarkFrom(int number);
    int IndexLines(SECEditLine* first) const;
    void ResetIndex();
    SECEditLine* IndexAppended(SECEditLine* chain);
    void UnindexLast(SECEditLine* last);
    void LinesLinked(SECEditLine* first, int count, const std::vector<SECEditLine*>& marks = {});
    void LinesUnlinking(SECEditLine* first, int count, SECEditLine* after);
    void SpreadLandmarks(size_t next);
    // edit_language.cpp
    const IniFile* KeywordIni();
    const char* ScanWord(const char* p, const char* end, int* length) const;
    const char* TextEndOf(const char* text) const;
    const char* NextKeyword(const char* p, const char* wordsEnd, const char* textEnd, int* length);
    bool LookUpKeyword(const char* word, int length, uint32_t* color);
    int FirstLineCommentStart(const char* text, int length, const char* other,
                              const SECEditQuoteMap& quotes);
    int LastBlockStart(const char* text, int length, const std::string& start, const char* other);
    bool ContainsEndOutsideQuotes(const char* text, int length, const std::string& end);
    // edit_undo.cpp
    struct EntryPlaces;
    EntryPlaces PlacesOf(const SECEditUndoEntry& entry);
    void UndoEntry(const SECEditUndoEntry& entry);
    void RedoEntry(const SECEditUndoEntry& entry);
    void DropOldestUndo();
    void UpdateModifiedFromUndo();

    SECEditProfile* profile_;
    SECEditMessageSink* messageSink_ = nullptr;
    // Records of the lines read from files; released with the whole list.
    SECEditLineArena lineArena_;
    // Set while a file is read: NewFilledLine takes records from it.
    SECEditLineArena* pieceArena_ = nullptr;
    std::unique_ptr<IniFile> keywordIni_;  // the keyword file, parsed once per LoadLanguage
    // The line index (edit_numbering.cpp): the landmark lines in list
    // order, each flagged SECEditLineLandmark and holding its number.
    // invariant: while landmarksValid_, these are exactly the flagged lines
    // of the list and their numbers are current (freeing a flagged line
    // clears landmarksValid_). Built on first use, hence mutable.
    mutable std::vector<SECEditLine*> landmarks_;
    mutable bool landmarksValid_ = true;
    // The line last numbered and its number (edit_numbering.cpp); null once
    // any line was linked, unlinked or freed since.
    mutable const SECEditLine* recentLine_ = nullptr;
    mutable int recentNumber_ = 0;
    // Set while Undo and Redo apply entries: the operations they run give no
    // line a line end (the entries that did so are replayed themselves).
    bool replaying_ = false;
};
