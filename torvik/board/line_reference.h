// line_reference.h - finding the BASIC line number a board's message names
// ("ERROR: SYNTAX IN LINE 120"), by a regular expression the user may change
// for the messages of another interpreter.
#pragma once

#include <QString>
#include <optional>

// The line number in message: the pattern's first group when it has one,
// else its whole match, matched ignoring case; the first match counts.
// Nothing when the message names no number, or the pattern is not valid or
// matches no number.
std::optional<long> lineReferenceIn(const QString& message, const QString& pattern);
