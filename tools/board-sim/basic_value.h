// basic_value.h - the values of the simulated board's BASIC (numbers and
// strings), the faults that stop a program, and how numbers are read and
// printed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace boardsim::basic {

// A string variable holds at most this many characters: the board's string
// space is small, and without a bound A$ = A$ + A$ in a loop would double
// forever.
inline constexpr std::size_t kMaxStringLength = 255;

// Numbers are doubles: whole numbers are exact up to 2^53 and print without
// a fraction.
using Value = std::variant<double, std::string>;

// Why a program stopped with "ERROR: <name> IN LINE n".
enum class Fault {
    Syntax,
    UndefinedLine,
    ReturnWithoutGosub,
    NextWithoutFor,
    ForWithoutNext,
    DivisionByZero,
    TypeMismatch,
    OutOfMemory,
    Overflow,
    StringTooLong,
    IllegalQuantity,
};

// The fault's name as the error line shows it, e.g. "SYNTAX".
std::string_view fault_name(Fault fault);

// Thrown by statements and expressions; the runner turns it into the
// program's error line. It never leaves the runner.
struct FaultError {
    Fault fault;
};

// The number as PRINT shows it: up to nine significant digits, no blanks
// around it ("42", "-0.5", "0.333333333", "1.5E+12").
std::string format_number(double value);

// A whole text as a number, blanks around it allowed ("  -12.5 "); nothing
// when the text is not exactly one finite number.
std::optional<double> parse_number(std::string_view text);

// A finite number, or the Overflow fault.
double checked(double value);

}  // namespace boardsim::basic
