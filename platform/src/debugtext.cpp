/*
 * debugtext.cpp - debugger text, written to stderr only when asked for.
 */
#include "platform/debugtext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tvk {

namespace {
bool debugTextWanted() {
    const char* value = std::getenv("TVK_DEBUG_TEXT");
    return value && *value && std::strcmp(value, "0") != 0;
}
}  // namespace

void debugText(const char* text) {
    if (text && debugTextWanted()) {
        std::fputs(text, stderr);
        std::fflush(stderr);
    }
}

}  // namespace tvk
