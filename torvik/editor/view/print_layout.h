// print_layout.h - the plain parts of printing a document: the page setup
// record kept in the profile section "PageSetup", the choice of the two
// times the header and footer show, and the pagination of the printed
// lines into pages. No Qt here; the page output is in print_job.h.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SECEditProfile;

// The header and footer templates and which time each shows (0: the
// file's modification time, 1: the time of printing).
struct SECEditPageSetup {
    static constexpr char kSection[] = "PageSetup";

    std::string headerTemplate = "&f %c";
    std::string footerTemplate = "Page: &p";
    int headerTime = 0;
    int footerTime = 0;

    // Reads the four values, each with its default when absent.
    void Load(SECEditProfile& profile);
    void Save(SECEditProfile& profile) const;
    bool operator==(const SECEditPageSetup&) const = default;
};

// The two times of one print job.
struct SECEditPrintStamps {
    std::time_t header;
    std::time_t footer;
};

// The header shows the time of printing when headerTime is 1 or the path
// holds no "." (an untitled document, a file without extension), else the
// file's time; the footer the same with footerTime. A file whose time is
// unknown shows the time of printing instead.
SECEditPrintStamps SECEditChooseStamps(const SECEditPageSetup& setup, std::string_view path,
                                       std::optional<std::time_t> fileTime, std::time_t now);

// Where a page begins: a line (1-based number) and the first of its rows
// printed there (0 unless a line runs over from the page before).
struct SECEditPageStart {
    int line;
    int row;
    bool operator==(const SECEditPageStart&) const = default;
};

// The rows a line of length display columns takes at a wrap width: one for
// an empty line, else ceil(length / wrapWidth).
int SECEditRowsOf(int length, int wrapWidth);

// Splits lines into pages of linesPerPage rows (at least 1). rows[i] is the
// row count of line firstLine + i. A line that does not fit the rest of a
// page starts the next page whole; a line taller than a page fills the rest
// of its page and runs on over the following ones. Every row lands on
// exactly one page, in order. The first entry is {firstLine, 0}.
std::vector<SECEditPageStart> SECEditPaginate(const std::vector<int>& rows, int firstLine,
                                              int linesPerPage);
