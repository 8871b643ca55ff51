/*
 * debugtext.h - the stand-in for a debugger's output window.
 *
 * Text goes to stderr only when the environment variable TVK_DEBUG_TEXT is
 * set to a non-empty value other than "0"; otherwise it is dropped.
 */
#pragma once

namespace tvk {

void debugText(const char* text);

}  // namespace tvk
