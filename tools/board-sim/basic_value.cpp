// basic_value.cpp - fault names and the number conversions of the simulated
// board's BASIC.
#include "basic_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace boardsim::basic {

std::string_view fault_name(Fault fault) {
    switch (fault) {
        case Fault::Syntax: return "SYNTAX";
        case Fault::UndefinedLine: return "UNDEFINED LINE";
        case Fault::ReturnWithoutGosub: return "RETURN WITHOUT GOSUB";
        case Fault::NextWithoutFor: return "NEXT WITHOUT FOR";
        case Fault::ForWithoutNext: return "FOR WITHOUT NEXT";
        case Fault::DivisionByZero: return "DIVISION BY ZERO";
        case Fault::TypeMismatch: return "TYPE MISMATCH";
        case Fault::OutOfMemory: return "OUT OF MEMORY";
        case Fault::Overflow: return "OVERFLOW";
        case Fault::StringTooLong: return "STRING TOO LONG";
        case Fault::IllegalQuantity: return "ILLEGAL QUANTITY";
    }
    // Reached only for a value outside the enumerators, which then shows as SYNTAX.
    return "SYNTAX";
}

std::string format_number(double value) {
    if (value == 0)
        return "0";  // also for -0, which would print as "-0"
    char text[32];
    // %.9G keeps nine significant digits, drops trailing zeros and writes the exponent in upper
    // case: 1.0/3 gives "0.333333333".
    int length = std::snprintf(text, sizeof text, "%.9G", value);
    return std::string(text, static_cast<std::size_t>(length));
}

std::optional<double> parse_number(std::string_view text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    // Trims spaces and tabs at both ends.
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // "+5" becomes "5". "+-5" keeps its '+' and fails, and a lone "+" fails as well.
    if (text.front() == '+' && text.size() > 1 && text[1] != '-')
        text.remove_prefix(1);  // from_chars takes '-' but not '+'
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                        std::chars_format::general);
    // The whole text must be consumed. An out-of-range value such as "1e999" fails, and "inf" or
    // "nan" parse but are not finite.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double checked(double value) {
    if (!std::isfinite(value))
        throw FaultError{Fault::Overflow};
    return value;
}

}  // namespace boardsim::basic
