// basic_expression.h - evaluates the expressions of the simulated board's
// BASIC, from weakest to strongest binding:
//
//   OR, AND        logical: 1 when true, 0 when false; any number not 0 is true
//   NOT            logical
//   = <> < <= > >= compare two numbers or two strings (one comparison, not a chain)
//   + -            + also joins strings
//   * /            division by 0 is a fault
//   unary - +
//   number, "string", variable, ( expression )
//
// Mixing a string and a number is a type mismatch; a result that is not a
// finite number is an overflow; nesting deeper than kMaxNesting (parentheses,
// NOT, signs) is out of memory, as on a board whose evaluation stack is small.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "basic_lexer.h"
#include "basic_value.h"

namespace boardsim::basic {

inline constexpr std::size_t kMaxNesting = 32;

// Variable name (upper case, with '$' for strings) -> value. A variable not
// yet assigned reads as 0 or "".
using Variables = std::unordered_map<std::string, Value>;

// Reads one expression at the cursor; throws FaultError.
Value evaluate(Cursor& at, const Variables& variables);
// The same, for a place that takes only a number.
double evaluate_number(Cursor& at, const Variables& variables);

}  // namespace boardsim::basic
