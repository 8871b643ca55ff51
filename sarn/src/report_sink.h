/*
 * report_sink.h - the one-line progress and failure texts of the library's
 * long operations (downloads, bootstraps).
 *
 * A report goes to the report window set with SarnSetReportWindow: the
 * window gets its text (a blank, then the report) through the platform's
 * set-text message, and, when the report asks for the exclamation beep, the
 * message kMsgReportBeep with wparam kBeepExclamation. A Linux desktop has no
 * system beep a library could sound on its own, so the window that shows the
 * text decides how to sound it. The last report is kept for
 * SarnGetLastReport. Without a report window nothing happens at all: the
 * window stays unset and the last report does not change.
 */
#pragma once

#include <cstddef>
#include <string>

namespace sarn {

constexpr std::size_t kReportMaxChars = 254;
constexpr unsigned int kMsgReportBeep = 0x0A01;
constexpr unsigned int kBeepExclamation = 0x30;

enum class Beep { None, Exclamation };

// Shows text in the report window (at most its first 254 characters).
void report(const char* text, Beep beep);
void report(const std::string& text, Beep beep);
// printf-style report.
[[gnu::format(printf, 2, 3)]] void reportFormatted(Beep beep, const char* format, ...);

}  // namespace sarn
