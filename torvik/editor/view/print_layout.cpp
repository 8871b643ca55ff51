// print_layout.cpp - page setup values, the time stamps and pagination.
#include "print_layout.h"

#include <algorithm>

#include "edit_profile.h"

void SECEditPageSetup::Load(SECEditProfile& profile) {
    const SECEditPageSetup defaults;
    // Keys that are missing fall back to the values of a default-built SECEditPageSetup.
    headerTemplate = profile.GetProfileString(kSection, "Header", defaults.headerTemplate);
    footerTemplate = profile.GetProfileString(kSection, "Footer", defaults.footerTemplate);
    headerTime = profile.GetProfileInt(kSection, "HeaderTime", defaults.headerTime);
    footerTime = profile.GetProfileInt(kSection, "FooterTime", defaults.footerTime);
}

void SECEditPageSetup::Save(SECEditProfile& profile) const {
    profile.WriteProfileString(kSection, "Header", headerTemplate);
    profile.WriteProfileString(kSection, "Footer", footerTemplate);
    profile.WriteProfileInt(kSection, "HeaderTime", headerTime);
    profile.WriteProfileInt(kSection, "FooterTime", footerTime);
}

SECEditPrintStamps SECEditChooseStamps(const SECEditPageSetup& setup, std::string_view path,
                                       std::optional<std::time_t> fileTime, std::time_t now) {
    // Any '.' in the path counts. The header uses now when headerTime is 1 or there is no dot; the
    // footer uses the file time only when footerTime is 0 and there is a dot. For example, "a.txt"
    // with 0 and 1 gives the file time above and now below. A missing file time becomes now.
    const bool hasDot = path.find('.') != std::string_view::npos;
    const std::time_t file = fileTime.value_or(now);
    return {setup.headerTime == 1 || !hasDot ? now : file,
            setup.footerTime == 0 && hasDot ? file : now};
}

int SECEditRowsOf(int length, int wrapWidth) {
    wrapWidth = std::max(1, wrapWidth);
    // A line of up to wrapWidth characters, even an empty one, takes one row; for example, 250
    // characters at 119 take 3 rows.
    return length > wrapWidth ? (length + wrapWidth - 1) / wrapWidth : 1;
}

std::vector<SECEditPageStart> SECEditPaginate(const std::vector<int>& rows, int firstLine,
                                              int linesPerPage) {
    linesPerPage = std::max(1, linesPerPage);
    std::vector<SECEditPageStart> pages;
    pages.reserve(rows.size() / linesPerPage + 8);
    // The first page is always there, even for an empty rows list.
    pages.push_back({firstLine, 0});
    int used = 0;  // rows filled on the current page
    const int count = static_cast<int>(rows.size());
    for (int i = 0; i < count; ++i) {
        const int line = firstLine + i;
        const int needed = std::max(1, rows[i]);
        // A line that fits on a page but not in the rest of this one moves whole. A taller line is
        // split. For example, with 10 lines per page and rows {4,8,25}, the starts are {1,0},
        // {2,0}, {3,2}, {3,12} and {3,22}.
        if (used > 0 && used + needed > linesPerPage && needed <= linesPerPage) {
            pages.push_back({line, 0});  // moves whole to the next page
            used = 0;
        }
        int row = 0;
        while (used + (needed - row) > linesPerPage) {  // taller than the rest of the page
            row += linesPerPage - used;
            pages.push_back({line, row});
            used = 0;
        }
        used += needed - row;
        // A page that is filled exactly opens a new one only when another line follows, so no
        // empty page is added at the end.
        if (used == linesPerPage && i + 1 < count) {
            pages.push_back({line + 1, 0});
            used = 0;
        }
    }
    return pages;
}
