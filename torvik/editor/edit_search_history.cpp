// The find options and the search and replacement histories in the profile.
#include "edit_search_history.h"

#include <cstdio>

#include "edit_search.h"

namespace {

// Formats keyFormat with n into a 32-byte key, so "Find%d" with 3 gives "Find3"; snprintf cuts a
// longer result.
std::string HistoryKey(const char* keyFormat, int n) {
    char key[32];
    std::snprintf(key, sizeof key, keyFormat, n);
    return key;
}

}  // namespace

SECEditFindOptions SECEditFindOptions::Load(SECEditProfile& profile) {
    SECEditFindOptions options;
    options.regex = profile.GetProfileInt(SECEditFindSection, "Regular expressions", 0);
    options.matchCase = profile.GetProfileInt(SECEditFindSection, "Match case", 0);
    options.forward = profile.GetProfileInt(SECEditFindSection, "Forward", 1);
    options.wrap = profile.GetProfileInt(SECEditFindSection, "Wrap search", 1);
    return options;
}

void SECEditFindOptions::Save(SECEditProfile& profile) const {
    profile.WriteProfileInt(SECEditFindSection, "Regular expressions", regex);
    profile.WriteProfileInt(SECEditFindSection, "Match case", matchCase);
    profile.WriteProfileInt(SECEditFindSection, "Forward", forward);
    profile.WriteProfileInt(SECEditFindSection, "Wrap search", wrap);
}

// The wrap option gives no request flag; only regex, forward and match case become bits.
unsigned SECEditFindOptions::SearchFlags() const {
    return (regex ? SECEditSearchRegex : 0) | (forward ? SECEditSearchForward : 0) |
           (matchCase ? SECEditSearchMatchCase : 0);
}

void SECEditPushHistory(SECEditProfile& profile, const char* keyFormat, std::string_view value) {
    if (value.empty())
        return;
    std::string moving(value);
    // When value is not in a full list, the loop ends after slot ten and the old tenth entry is
    // dropped.
    for (int n = 1; n <= SECEditHistorySize; ++n) {
        const std::string key = HistoryKey(keyFormat, n);
        const std::string former = profile.GetProfileString(SECEditFindSection, key, "");
        if (n == 1 && former == value)
            return;
        profile.WriteProfileString(SECEditFindSection, key, moving);
        // For example, pushing B onto A,B,C writes B to slot 1 (former A), then A to slot 2
        // (former B equals value) and stops, giving B,A,C.
        if (former.empty() || former == value)
            return;
        moving = former;
    }
}

void SECEditPushReplaceHistory(SECEditProfile& profile, std::string_view replacement) {
    // An empty entry ends the list when it is read, so an empty replacement is stored as the
    // marker string instead.
    SECEditPushHistory(profile, SECEditReplaceKey,
                       replacement.empty() ? SECEditEmptyReplacement : replacement);
}

std::vector<std::string> SECEditReadHistory(SECEditProfile& profile, const char* keyFormat) {
    std::vector<std::string> entries;
    for (int n = 1; n <= SECEditHistorySize; ++n) {
        std::string entry =
            profile.GetProfileString(SECEditFindSection, HistoryKey(keyFormat, n), "");
        // Reading stops at the first empty key, so entries after a gap are never returned.
        if (entry.empty())
            break;
        if (entry == SECEditEmptyReplacement)
            entry.clear();
        entries.push_back(std::move(entry));
    }
    return entries;
}
