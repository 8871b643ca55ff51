/*
 * report_sink.cpp - the report window and the last report.
 */
#include "report_sink.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/winmsg.h"
#include "sarn.h"

namespace sarn {
namespace {

// Zero means no report window is set: report() then returns before it touches lastReport, so the
// last report stays as it was.
SarnWindow reportWindow = 0;
char lastReport[kReportMaxChars + 1] = "";  // invariant: zero-terminated

}  // namespace

// strnlen cuts a text longer than 254 characters, so lastReport[length] is at most index 254, the
// last of its 255 slots.
void report(const char* text, Beep beep) {
    if (!text || reportWindow == 0)
        return;
    std::size_t length = strnlen(text, kReportMaxChars);
    std::memcpy(lastReport, text, length);
    lastReport[length] = '\0';

    // 256 bytes hold the leading blank, up to 254 characters and the terminator that is copied
    // with them.
    char shown[kReportMaxChars + 2] = " ";
    std::memcpy(shown + 1, lastReport, length + 1);
    tvk::sendMessage(reportWindow, tvk::kMsgSetText, 0, reinterpret_cast<std::intptr_t>(shown));
    if (beep == Beep::Exclamation)
        tvk::sendMessage(reportWindow, kMsgReportBeep, kBeepExclamation, 0);
}

void report(const std::string& text, Beep beep) {
    report(text.c_str(), beep);
}

void reportFormatted(Beep beep, const char* format, ...) {
    char text[kReportMaxChars + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    report(text, beep);
}

}  // namespace sarn

extern "C" SARN_API void SarnSetReportWindow(SarnWindow window) {
    sarn::reportWindow = window;
}

// The terminator is copied too, so the caller's buffer needs room for up to 255 bytes.
extern "C" SARN_API void SarnGetLastReport(char* buffer) {
    if (buffer)
        std::memcpy(buffer, sarn::lastReport, std::strlen(sarn::lastReport) + 1);
}
