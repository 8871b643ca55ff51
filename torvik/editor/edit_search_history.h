// The find settings kept in the profile (section "Settings\Find"): the
// options of the last search, and the histories of the last ten search and
// replacement strings, most recent first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "edit_profile.h"

inline constexpr char SECEditFindSection[] = "Settings\\Find";
inline constexpr char SECEditFindKey[] = "Find%d";        // n = 1 to 10
inline constexpr char SECEditReplaceKey[] = "Replace%d";  // n = 1 to 10
// How an empty replacement is stored, so that it can stand in the history.
inline constexpr char SECEditEmptyReplacement[] = "<OE empty string>";
constexpr int SECEditHistorySize = 10;

// The options of the Find and Replace dialogs and of Find Next.
struct SECEditFindOptions {
    int regex = 0;      // "Regular expressions"
    int matchCase = 0;  // "Match case"
    int forward = 1;    // "Forward"
    int wrap = 1;       // "Wrap search"

    static SECEditFindOptions Load(SECEditProfile& profile);
    void Save(SECEditProfile& profile) const;
    // The request flags these options give (regular expression, forward,
    // match case).
    unsigned SearchFlags() const;
};

// Puts value at the top of the history whose keys are keyFormat ("Find%d"):
// the entries move down one place until an empty entry, the tenth entry or
// the former place of value is reached, so no string is listed twice. An
// empty value, or one already first, changes nothing.
void SECEditPushHistory(SECEditProfile& profile, const char* keyFormat, std::string_view value);
// The same for a replacement; an empty one is stored as SECEditEmptyReplacement.
void SECEditPushReplaceHistory(SECEditProfile& profile, std::string_view replacement);
// The entries of a history in order, up to the first empty one; stored empty
// replacements read back as empty strings.
std::vector<std::string> SECEditReadHistory(SECEditProfile& profile, const char* keyFormat);
