// line_reference.cpp - the line number in a board's message.
#include "line_reference.h"

#include <QRegularExpression>

std::optional<long> lineReferenceIn(const QString& message, const QString& pattern) {
    // The pattern is compiled on each call; an invalid user pattern yields nothing instead of a
    // match.
    const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
    if (!expression.isValid())
        return std::nullopt;
    const QRegularExpressionMatch match = expression.match(message);
    if (!match.hasMatch())
        return std::nullopt;
    const int group = expression.captureCount() > 0 ? 1 : 0;
    bool isNumber = false;
    const long number = match.captured(group).trimmed().toLong(&isNumber);
    if (!isNumber || number < 0)
        return std::nullopt;
    return number;
}
