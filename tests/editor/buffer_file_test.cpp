// Reading and writing files: byte-for-byte round trips, the 32,767-byte
// block boundary, refused files, read-only files, failed saves and locks.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "buffer_fixture.h"

namespace {

namespace fs = std::filesystem;

class FileTest : public BufferTest {
  protected:
    std::string PathOf(const std::string& name) const { return dir_.PathOf(name); }
    std::string Write(const std::string& name, const std::string& bytes) {
        return dir_.Write(name, bytes);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The file read into buffer's emptied line list in blocks of blockSize;
    // ReadLines's result.
    static int ReadInBlocks(SECEditBuffer& buffer, const std::string& path, int blockSize) {
        buffer.FreeLines(buffer.head);
        buffer.head = nullptr;
        std::vector<char> block(blockSize + 1);
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const int result = buffer.ReadLines(fd, block.data(), blockSize);
        close(fd);
        return result;
    }
    // The bytes of every line, in order.
    static std::string Text(const SECEditBuffer& buffer) {
        std::string text;
        for (const SECEditLine* line = buffer.head; line; line = line->next) {
            text.append(line->text, line->length);
        }
        return text;
    }
    size_t FilesInFolder() const {
        return std::distance(fs::directory_iterator(dir_.Path()), fs::directory_iterator());
    }

    TempDir dir_;
};

TEST_F(FileTest, RoundTripsKeepEveryByte) {
    struct Case {
        const char* name;
        std::string bytes;
        int type;
        int lines;
    };
    for (const Case& c : std::vector<Case>{
             {"crlf", "10 PRINT\r\n20 GOTO 10\r\n", 0, 2},
             {"lfcr", "A\n\rB\n\r", 1, 2},
             {"lf", "A\nB\n", 2, 2},
             {"cr", "A\rB\r", 3, 2},
             {"no final line end", "A\r\nB", 0, 2},
             {"no line end at all", "just text", 0, 1},
             {"empty lines", "\n\n\nx\n", 2, 4},
             {"tabs", "\tA\t\r\n", 0, 1},
             {"empty", "", 0, 1},
         }) {
        SECEditBuffer buffer(&profile);
        std::string path = Write("in", c.bytes);
        ASSERT_EQ(buffer.LoadFile(path.c_str()), 0) << c.name;
        EXPECT_EQ(buffer.lineEndType, c.type) << c.name;
        EXPECT_EQ(buffer.lineCount, c.lines) << c.name;
        buffer.SetModified(1);
        ASSERT_EQ(buffer.SaveFile(PathOf("out").c_str()), 0) << c.name;
        EXPECT_EQ(Visible(Read(PathOf("out"))), Visible(c.bytes)) << c.name;
        EXPECT_EQ(buffer.IsModified(), 0);
    }
}

TEST_F(FileTest, NewLinesUseTheLineEndOfTheLoadedFile) {
    SECEditBuffer buffer(&profile);
    ASSERT_EQ(buffer.LoadFile(Write("lf", "A\nB\n").c_str()), 0);
    ASSERT_EQ(buffer.SplitLine(At(buffer, 1, 1), 0), 0);
    ASSERT_EQ(buffer.SaveFile(PathOf("lf").c_str()), 0);
    EXPECT_EQ(Read(PathOf("lf")), "A\n\nB\n");
}

TEST_F(FileTest, EndOfFileMarkIsDroppedOnlyAtTheEnd) {
    SECEditBuffer buffer(&profile);
    ASSERT_EQ(buffer.LoadFile(Write("a", "A\r\nB\x1A").c_str()), 0);
    EXPECT_EQ(Dump(buffer), "A\\r\\n|B");
    ASSERT_EQ(buffer.LoadFile(Write("b", "\x1A").c_str()), 0);
    EXPECT_EQ(Dump(buffer), "");
    // A mark that merely ends the first full block is text.
    std::string lines;
    for (int i = 0; i < 400; ++i) {
        lines += std::string(98, 'x') + "\r\n";
    }
    std::string middle = lines;
    middle[32766] = '\x1A';
    ASSERT_EQ(buffer.LoadFile(Write("c", middle).c_str()), 0);
    buffer.SaveFile(PathOf("c2").c_str());
    EXPECT_EQ(Read(PathOf("c2")), middle);
    // A mark closing a file of exactly one full block goes.
    std::string exact = lines.substr(0, 32766);
    ASSERT_EQ(buffer.LoadFile(Write("d", exact + "\x1A").c_str()), 0);
    buffer.SaveFile(PathOf("d2").c_str());
    EXPECT_EQ(Read(PathOf("d2")), exact);
}

// Only the one final 0x1A is the mark: marks before it are text, kept by
// every load and save cycle, in whole-file reads and in tiny blocks alike
// (blocks that still hold the first line end, so the type is the same).
TEST_F(FileTest, TextEndingInMarkBytesSurvivesLoadAndSave) {
    for (const std::string bytes : {"A\r\nB\x1A\x1A", "A\nB\n\x1A\x1A\x1A", "\x1A\x1A"}) {
        SECEditBuffer buffer(&profile);
        ASSERT_EQ(buffer.LoadFile(Write("in", bytes).c_str()), 0);
        EXPECT_EQ(Visible(Text(buffer)), Visible(bytes.substr(0, bytes.size() - 1)));
        for (int cycle = 0; cycle < 2; ++cycle) {
            ASSERT_EQ(buffer.SaveFile(PathOf("out").c_str()), 0);
            EXPECT_EQ(Visible(Read(PathOf("out"))), Visible(bytes)) << "cycle " << cycle;
            ASSERT_EQ(buffer.LoadFile(PathOf("out").c_str()), 0);
        }
        for (int blockSize : {3, 4, 5}) {
            SECEditBuffer tiny(&profile);
            ASSERT_EQ(ReadInBlocks(tiny, PathOf("in"), blockSize), 0);
            EXPECT_EQ(Visible(Text(tiny)), Visible(Text(buffer))) << "blocks of " << blockSize;
        }
    }
}

// The block boundary at 32,767 bytes in every place a line can meet it.
TEST_F(FileTest, LinesCutByTheBlockBoundaryAreJoined) {
    struct Case {
        const char* name;
        int crAt;  // offset of the CR of the CR LF pair nearest the boundary
    };
    for (Case c : std::vector<Case>{{"CR is the block's last byte", 32766},
                                    {"LF is the block's last byte", 32765},
                                    {"boundary inside a line", 32700},
                                    {"CR is the next block's first byte", 32767}}) {
        std::string bytes;
        while (static_cast<int>(bytes.size()) + 142 < c.crAt) {
            bytes += std::string(40, static_cast<char>('a' + bytes.size() % 26)) + "\r\n";
        }
        bytes += std::string(c.crAt - bytes.size(), 'z') + "\r\n";
        while (bytes.size() < 40000) {
            bytes += std::string(40, 'q') + "\r\n";
        }
        ASSERT_EQ(bytes.substr(c.crAt, 2), "\r\n");
        SECEditBuffer buffer(&profile);
        ASSERT_EQ(buffer.LoadFile(Write("big", bytes).c_str()), 0) << c.name;
        for (SECEditLine* line = buffer.head; line; line = line->next) {
            std::string text(line->text, line->length);
            ASSERT_EQ(text.find('\r'), text.size() - 2)
                << c.name << " line " << buffer.GetLineNumber(line) << ": " << Visible(text);
        }
        ASSERT_EQ(buffer.SaveFile(PathOf("big2").c_str()), 0);
        EXPECT_EQ(Read(PathOf("big2")), bytes) << c.name;
    }
}

// Reading in tiny blocks puts a block boundary at every place of a line and
// of its line end; the lines must still hold exactly the file's bytes.
TEST_F(FileTest, TinyBlocksKeepEveryByteInPlace) {
    std::mt19937 random(7);
    for (const std::string lineEnd : {"\r\n", "\n", "\n\r", "\r"}) {
        std::string bytes = "10 X" + lineEnd;
        while (bytes.size() < 400) {
            bytes += std::string(random() % 5, 'a' + random() % 26);
            bytes += random() % 3 ? lineEnd : "\t";
        }
        const std::string path = Write("tiny", bytes);
        for (int blockSize = 7; blockSize <= 40; ++blockSize) {
            SECEditBuffer buffer(&profile);
            ASSERT_EQ(ReadInBlocks(buffer, path, blockSize), 0);
            ExpectNumbered(buffer);
            ASSERT_EQ(Visible(Text(buffer)), Visible(bytes))
                << Visible(lineEnd) << " in blocks of " << blockSize;
        }
    }
}

// A line wider than the widest line is cut at the width limit (16382
// columns and the line end) with the message, wherever the 32,767-byte block
// boundaries fall in it; saving writes it back whole.
TEST_F(FileTest, WideLinesAreWrappedAtTheLimitAcrossBlockBoundaries) {
    struct Case {
        const char* name;
        int start;  // offset of the wide line in the file
        int width;
        std::vector<int> pieces;
    };
    for (const Case& c : std::vector<Case>{
             {"over three blocks", 7, 50000, {16382, 16382, 16382, 854 + 2}},
             // caught: each block held a part narrower than the limit, so the
             // line was cut silently at the boundary
             {"narrow in each block", 20000, 20000, {16382, 3618 + 2}},
             {"just over the limit across the boundary", 16384, 16390, {16382, 8 + 2}},
         }) {
        std::string bytes;
        while (static_cast<int>(bytes.size()) + 100 < c.start) {
            bytes += std::string(98, 'f') + "\r\n";
        }
        bytes += std::string(c.start - bytes.size() - 2, 'f') + "\r\n";
        bytes += std::string(c.width, 'L') + "\r\nend\r\n";
        SECEditBuffer buffer(&profile);
        RecordingSink sink;
        buffer.SetMessageSink(&sink);
        ASSERT_EQ(buffer.LoadFile(Write("wide", bytes).c_str()), 0) << c.name;
        std::vector<int> pieces;
        for (SECEditLine* line = buffer.head; line; line = line->next) {
            if (line->text[0] == 'L') {
                pieces.push_back(line->length);
            }
        }
        EXPECT_EQ(pieces, c.pieces) << c.name;
        EXPECT_FALSE(sink.ids.empty()) << c.name;
        EXPECT_EQ(sink.ids, std::vector<int>(sink.ids.size(), SECEditMsgLinesWrapped)) << c.name;
        ExpectNumbered(buffer);
        ASSERT_EQ(buffer.SaveFile(PathOf("wide2").c_str()), 0);
        EXPECT_EQ(Read(PathOf("wide2")), bytes) << c.name;
    }
}

TEST_F(FileTest, RefusedFilesLeaveOneEmptyLine) {
    struct Case {
        const char* name;
        std::string bytes;
        int result;
    };
    std::string nulAt10 = std::string(100, 'a') + "\r\n";
    nulAt10[10] = 0;
    std::string nulAt40000(45000, 'b');
    for (size_t i = 100; i < nulAt40000.size(); i += 100) {
        nulAt40000[i - 2] = '\r';
        nulAt40000[i - 1] = '\n';
    }
    nulAt40000[40000] = 0;
    for (const Case& c : std::vector<Case>{
             {"NUL in the first block", nulAt10, SECEditErrNulls},
             {"NUL in a later block", nulAt40000, SECEditErrCantRead},
             {"20,000 bytes without a line end", std::string(20000, 'x'), SECEditErrLineTooLong},
         }) {
        SECEditBuffer buffer(&profile);
        SetText(buffer, "old\r\ntext\r\n");
        EXPECT_EQ(buffer.LoadFile(Write("bad", c.bytes).c_str()), c.result) << c.name;
        EXPECT_EQ(Dump(buffer), "") << c.name;
        EXPECT_EQ(buffer.lineCount, 1);
    }
    SECEditBuffer buffer(&profile);
    ASSERT_EQ(buffer.LoadFile(Write("ok", std::string(100, 'x')).c_str()), 0);
    EXPECT_EQ(buffer.head->length, 100);
    SetText(buffer, "kept\r\n");
    EXPECT_EQ(buffer.LoadFile(PathOf("missing").c_str()), ENOENT);
    EXPECT_EQ(Dump(buffer), "kept\\r\\n");
    // caught: a folder opens but cannot be read, and the text was replaced
    EXPECT_EQ(buffer.LoadFile(dir_.Path().c_str()), EISDIR);
    EXPECT_EQ(Dump(buffer), "kept\\r\\n");
}

// caught: opening a named pipe waited forever for a writer, and a save
// waited in its lock probe.
TEST_F(FileTest, PipesAndDevicesAreNeitherReadNorSavedOver) {
    const std::string fifo = PathOf("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    SECEditBuffer buffer(&profile);
    SetText(buffer, "kept\r\n");
    for (const std::string& path : {fifo, std::string("/dev/null")}) {
        EXPECT_EQ(buffer.LoadFile(path.c_str()), ENXIO) << path;
        EXPECT_EQ(Dump(buffer), "kept\\r\\n") << path;
    }
    EXPECT_EQ(buffer.SaveFile(fifo.c_str()), ENXIO);
    struct stat st;
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(FileTest, ReadOnlyFilesLoadReadOnlyAndAreNotOverwritten) {
    std::string path = Write("ro", "A\r\n");
    chmod(path.c_str(), 0444);
    SECEditBuffer buffer(&profile);
    ASSERT_EQ(buffer.LoadFile(path.c_str()), 0);
    EXPECT_EQ(buffer.IsReadOnly(), 1);
    buffer.SetReadOnly(0);
    ASSERT_EQ(buffer.InsertChar(At(buffer, 1, 0), 'B', 1, 0), 0);
    EXPECT_EQ(buffer.SaveFile(path.c_str()), SECEditErrReadOnly);
    EXPECT_EQ(Read(path), "A\r\n");
    EXPECT_EQ(buffer.IsModified(), 1);
}

TEST_F(FileTest, SavingKeepsPermissionsAndFollowsLinks) {
    std::string path = Write("script.bas", "old\r\n");
    chmod(path.c_str(), 0751);
    fs::create_symlink(path, PathOf("link.bas"));
    SECEditBuffer buffer(&profile);
    SetText(buffer, "new\r\n");
    ASSERT_EQ(buffer.SaveFile(PathOf("link.bas").c_str()), 0);
    EXPECT_TRUE(fs::is_symlink(PathOf("link.bas")));
    EXPECT_EQ(Read(path), "new\r\n");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0751u);
    EXPECT_EQ(FilesInFolder(), 2u) << "no temporary file is left behind";
}

// A write that fails part way (here: the file size limit, which also holds
// for root) returns the error and leaves the original file as it was.
TEST_F(FileTest, FailedSaveLeavesTheOriginalIntact) {
    std::string path = Write("keep.bas", "10 PRINT \"precious\"\r\n");
    SECEditBuffer buffer(&profile);
    SetText(buffer, std::string(200000, 'x') + "\r\n");
    buffer.SetModified(1);
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int result = buffer.SaveFile(path.c_str());
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(result, EFBIG);
    EXPECT_EQ(Read(path), "10 PRINT \"precious\"\r\n");
    EXPECT_EQ(buffer.IsModified(), 1);
    EXPECT_EQ(FilesInFolder(), 1u);

    // A folder that cannot be written to fails before anything is touched.
    EXPECT_NE(buffer.SaveFile(PathOf("no/such/dir.bas").c_str()), 0);
}

// Saves text to path in a child process and returns the save's result: as
// an unprivileged user when asked (root may create files anywhere), with
// files limited to fileLimit bytes when it is not 0.
int SaveInChild(SECEditProfile& profile, const std::string& text, const std::string& path,
                bool unprivileged, rlim_t fileLimit) {
    const pid_t child = fork();
    if (child == 0) {
        SECEditBuffer buffer(&profile);
        SetText(buffer, text);
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {fileLimit, fileLimit};
        const bool limited = fileLimit == 0 || setrlimit(RLIMIT_FSIZE, &limit) == 0;
        const bool dropped = !unprivileged || geteuid() != 0 || setuid(65534) == 0;
        _exit(limited && dropped ? buffer.SaveFile(path.c_str()) : 255);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Files a rename would not replace faithfully are rewritten in place: one
// with a second hard link (caught: the link was cut off and kept the old
// text), and a writable file in a folder where no new file may be created
// (caught: a failed write there truncated the file). A failed write puts the
// old text back, and no backup is left behind.
TEST_F(FileTest, FilesThatCannotBeReplacedAreRewrittenInPlace) {
    struct Case {
        const char* name;
        bool closedFolder;
    };
    for (Case c : {Case{"second hard link", false}, Case{"folder closed to new files", true}}) {
        TempDir dir;
        const std::string path = dir.Write("kept.bas", "old\r\n");
        chmod(path.c_str(), 0666);
        const std::string twin = dir.PathOf("twin.bas");
        if (c.closedFolder) {
            chmod(dir.Path().c_str(), 0555);
        } else {
            ASSERT_EQ(link(path.c_str(), twin.c_str()), 0);
        }
        struct stat before;
        ASSERT_EQ(stat(path.c_str(), &before), 0);

        const std::string big = std::string(200000, 'x') + "\r\n";
        EXPECT_EQ(SaveInChild(profile, big, path, c.closedFolder, 4096), EFBIG) << c.name;
        EXPECT_TRUE(Read(path) == "old\r\n") << c.name << ": " << Read(path).size() << " bytes";
        EXPECT_EQ(SaveInChild(profile, "new\r\n", path, c.closedFolder, 0), 0) << c.name;
        EXPECT_EQ(Read(path), "new\r\n") << c.name;

        struct stat after;
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
        EXPECT_EQ(after.st_nlink, before.st_nlink) << c.name;
        if (!c.closedFolder) {
            EXPECT_EQ(Read(twin), "new\r\n") << c.name;
        }
        chmod(dir.Path().c_str(), 0755);
        const size_t files =
            std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator());
        EXPECT_EQ(files, c.closedFolder ? 1u : 2u) << c.name << ": a backup was left";
    }
}

TEST_F(FileTest, LockedFilesCanBeReadButNotSavedOverByOthers) {
    std::string path = Write("locked.bas", "A\r\n");
    profile.WriteProfileInt("", "Lock files", 1);
    SECEditBuffer holder(&profile);
    ASSERT_EQ(holder.LoadFile(path.c_str()), 0);
    EXPECT_GE(holder.lockHandle, 0);

    profile.WriteProfileInt("", "Lock files", 0);
    SECEditBuffer other(&profile);
    ASSERT_EQ(other.LoadFile(path.c_str()), 0);
    EXPECT_EQ(other.SaveFile(path.c_str()), EWOULDBLOCK);
    EXPECT_EQ(Read(path), "A\r\n");

    // The holder itself saves, and keeps holding the new file.
    ASSERT_EQ(holder.InsertChar(At(holder, 1, 0), 'B', 1, 0), 0);
    ASSERT_EQ(holder.SaveFile(path.c_str()), 0);
    EXPECT_EQ(Read(path), "BA\r\n");
    EXPECT_EQ(other.SaveFile(path.c_str()), EWOULDBLOCK);
    holder.SetLockFiles(0);
    ASSERT_EQ(holder.LoadFile(path.c_str()), 0);  // releases the lock
    EXPECT_EQ(other.SaveFile(path.c_str()), 0);
}

TEST_F(FileTest, InsertFilePutsLinesBeforeThePositionsLine) {
    std::string path = Write("part.bas", "1\r\n2");
    SECEditBuffer buffer(&profile);
    SetText(buffer, "a\r\nb\r\n");
    SECEditPos pos = At(buffer, 2, 1);
    ASSERT_EQ(buffer.InsertFile(pos, path.c_str(), 1), 0);
    // The file's last line gets its line end, so it stays a line of its own.
    EXPECT_EQ(Dump(buffer), "a\\r\\n|1\\r\\n|2\\r\\n|b\\r\\n");
    EXPECT_EQ(pos.line, buffer.GetLine(2));
    EXPECT_EQ(pos.offset, 0);
    EXPECT_EQ(buffer.lineCount, 4);
    ExpectNumbered(buffer);
    ASSERT_EQ(buffer.Undo(), 1);
    EXPECT_EQ(Dump(buffer), "a\\r\\n|b\\r\\n");
    ASSERT_EQ(buffer.Redo(), 1);
    EXPECT_EQ(Dump(buffer), "a\\r\\n|1\\r\\n|2\\r\\n|b\\r\\n");

    pos = At(buffer, 1, 0);
    ASSERT_EQ(buffer.InsertFile(pos, Write("empty", "").c_str(), 0), 0);
    EXPECT_EQ(buffer.head, pos.line);
    EXPECT_EQ(buffer.InsertFile(pos, PathOf("missing").c_str(), 0), ENOENT);
}

// A file with other line ends is inserted with this buffer's, so its lines
// end where the buffer sees line ends.
TEST_F(FileTest, InsertFileTakesTheBuffersLineEnds) {
    for (const char* bytes : {"1\n2\n", "1\n\r2\n\r", "1\r2"}) {
        SECEditBuffer buffer(&profile);
        SetText(buffer, "a\r\n");
        SECEditPos pos = At(buffer, 1, 0);
        ASSERT_EQ(buffer.InsertFile(pos, Write("part.bas", bytes).c_str(), 1), 0);
        EXPECT_EQ(Dump(buffer), "1\\r\\n|2\\r\\n|a\\r\\n") << Visible(bytes);
    }
}

// Lines read from a file live in the buffer's line arena: deleting them,
// growing them, moving lines in from an inserted file and loading again must
// neither free arena memory on its own nor keep using released memory.
TEST_F(FileTest, LinesReadFromFilesSurviveEditsAndReloads) {
    std::string path = Write("a.bas", "10 A\r\n20 B\r\n30 C\r\n40 D\r\n");
    SECEditBuffer buffer(&profile);
    ASSERT_EQ(buffer.LoadFile(path.c_str()), 0);
    ASSERT_EQ(buffer.DeleteRange(At(buffer, 1, 2), At(buffer, 3, 2), 1), 0);
    ASSERT_EQ(buffer.InsertString(At(buffer, 1, 0), std::string(100, 'x').c_str(), 1, 1), 0);
    SECEditPos pos = At(buffer, 2, 0);
    ASSERT_EQ(buffer.InsertFile(pos, Write("b.bas", "50 E\r\n").c_str(), 1), 0);
    EXPECT_EQ(Dump(buffer), std::string(100, 'x') + "10 C\\r\\n|50 E\\r\\n|40 D\\r\\n");
    while (buffer.Undo()) {
    }
    EXPECT_EQ(Dump(buffer), "10 A\\r\\n|20 B\\r\\n|30 C\\r\\n|40 D\\r\\n");
    ASSERT_EQ(buffer.LoadFile(path.c_str()), 0);
    ASSERT_EQ(buffer.JoinLines(At(buffer, 1, 4), 0), 0);
    EXPECT_EQ(Dump(buffer), "10 A20 B\\r\\n|30 C\\r\\n|40 D\\r\\n");
}

}  // namespace
