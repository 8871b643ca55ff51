// basic_settings.h - configures a benchmark's buffer the way the program
// configures its BASIC documents: the settings of "Editor\Default Files"
// in the buffer's in-memory profile (keywords from keywordFile), loaded,
// and the three extra comment starts.
#pragma once

#include "edit_buffer.h"

inline void ConfigureBasicBuffer(SECEditMemoryProfile& profile, SECEditBuffer& buffer,
                                 const char* keywordFile) {
    const char* section = "Editor\\Default Files";
    profile.WriteProfileInt(section, "Chroma", 1);
    profile.WriteProfileString(section, "Keywords", keywordFile);
    profile.WriteProfileString(section, "Extra word chars", "#");
    profile.WriteProfileString(section, "Comment Start 1", "rem");
    profile.WriteProfileString(section, "Comment Start 2", "'");
    profile.WriteProfileInt(section, "Tab size", 4);
    buffer.profileSection = section;
    buffer.LoadSettings();
    buffer.AddCommentPair("REM", "");
    buffer.AddCommentPair(";", "");
    buffer.AddCommentPair("//", "");
}
