// basic_expression.cpp - a recursive-descent evaluator over the tokens of a
// line; each level of the grammar is one function.
#include "basic_expression.h"

#include <array>
#include <functional>
#include <utility>

namespace boardsim::basic {

namespace {

// Logical results are the numbers 1 and 0, so they can feed arithmetic and further comparisons.
double truth(bool condition) {
    return condition ? 1 : 0;
}

// Any string used where a number is needed raises TypeMismatch.
double as_number(const Value& value) {
    if (const double* number = std::get_if<double>(&value))
        return *number;
    throw FaultError{Fault::TypeMismatch};
}

template <class Compare>
bool compare_values(const Value& left, const Value& right, Compare compare) {
    // Both operands must hold the same alternative. After this check, the std::get on right cannot
    // fail.
    if (left.index() != right.index())
        throw FaultError{Fault::TypeMismatch};
    if (const double* number = std::get_if<double>(&left))
        return compare(*number, std::get<double>(right));
    // Strings compare with std::string's lexicographic operators, so "AB" < "B" is true.
    return compare(std::get<std::string>(left), std::get<std::string>(right));
}

bool compare(Symbol relation, const Value& left, const Value& right) {
    switch (relation) {
        case Symbol::Equal: return compare_values(left, right, std::equal_to<>());
        case Symbol::NotEqual: return compare_values(left, right, std::not_equal_to<>());
        case Symbol::Less: return compare_values(left, right, std::less<>());
        case Symbol::LessEqual: return compare_values(left, right, std::less_equal<>());
        case Symbol::Greater: return compare_values(left, right, std::greater<>());
        // The default branch is GreaterEqual. relation() only passes symbols that is_relation
        // accepted.
        default: return compare_values(left, right, std::greater_equal<>());
    }
}

bool is_relation(const Token& token) {
    constexpr std::array kRelations = {Symbol::Equal, Symbol::NotEqual, Symbol::Less,
                                       Symbol::LessEqual, Symbol::Greater, Symbol::GreaterEqual};
    for (Symbol relation : kRelations) {
        if (token.is(relation))
            return true;
    }
    return false;
}

// left is taken by value so a string result can be appended in place and returned without another
// copy.
Value add(Value left, const Value& right) {
    if (left.index() != right.index())
        throw FaultError{Fault::TypeMismatch};
    if (double* number = std::get_if<double>(&left))
        return checked(*number + std::get<double>(right));
    std::string& text = std::get<std::string>(left);
    const std::string& more = std::get<std::string>(right);
    // The joined length is checked before appending. A result longer than kMaxStringLength faults
    // and leaves nothing built.
    if (text.size() + more.size() > kMaxStringLength)
        throw FaultError{Fault::StringTooLong};
    text += more;
    return left;
}

class Evaluator {
  public:
    Evaluator(Cursor& at, const Variables& variables) : at_(at), variables_(variables) {}

    Value any_of() {
        Value left = conjunction();
        while (at_.accept(Keyword::Or)) {
            // Both operands are always parsed: the call sits before "|| either", so
            // short-circuiting never skips it and the cursor always moves past the right operand.
            // A fault there, for example division by zero, still raises when the left side is
            // already true.
            bool either = as_number(left) != 0;
            either = as_number(conjunction()) != 0 || either;
            left = truth(either);
        }
        return left;
    }

  private:
    // Counts one level of nesting for as long as it lives.
    class Nested {
      public:
        // Each level raises depth_ on construction. With kMaxNesting 32, the 33rd nested
        // parenthesis, NOT or sign takes depth_ to 33 and throws OutOfMemory.
        explicit Nested(std::size_t& depth) : depth_(depth) {
            if (++depth_ > kMaxNesting)
                throw FaultError{Fault::OutOfMemory};
        }
        // The destructor runs on normal return and during unwinding, so depth_ falls back as each
        // level ends.
        ~Nested() { --depth_; }
        // Copies are deleted because each copy would decrement depth_ once more.
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

      private:
        std::size_t& depth_;
    };

    Value conjunction() {
        Value left = negation();
        while (at_.accept(Keyword::And)) {
            bool both = as_number(left) != 0;
            // As with OR, the right operand is parsed before "&& both" so it is never skipped, and
            // a faulting right side still raises.
            both = as_number(negation()) != 0 && both;
            left = truth(both);
        }
        return left;
    }

    Value negation() {
        if (!at_.accept(Keyword::Not))
            return relation();
        // Each NOT in a chain such as NOT NOT NOT X counts one nesting level.
        Nested nested(depth_);
        // NOT 0 gives 1. NOT of any other number, for example 5, gives 0.
        return truth(as_number(negation()) == 0);
    }

    Value relation() {
        Value left = sum();
        // Only one comparison is read. In "1 < 2 < 3" the second '<' is left at the cursor for
        // whatever follows the expression.
        if (!is_relation(at_.peek()))
            return left;
        Symbol relation = at_.next().symbol;
        return truth(compare(relation, left, sum()));
    }

    Value sum() {
        Value left = product();
        for (;;) {
            if (at_.accept(Symbol::Plus)) {
                left = add(std::move(left), product());
            } else if (at_.accept(Symbol::Minus)) {
                // The left operand is converted before the right one is parsed, so in A$ - 1 the
                // fault comes from A$.
                double minuend = as_number(left);
                left = checked(minuend - as_number(product()));
            } else {
                return left;
            }
        }
    }

    Value product() {
        Value left = signed_factor();
        for (;;) {
            if (at_.accept(Symbol::Times)) {
                double multiplicand = as_number(left);
                left = checked(multiplicand * as_number(signed_factor()));
            } else if (at_.accept(Symbol::Divide)) {
                double dividend = as_number(left);
                double divisor = as_number(signed_factor());
                // The zero test runs before dividing; -0 also compares equal to 0 and faults.
                if (divisor == 0)
                    throw FaultError{Fault::DivisionByZero};
                left = checked(dividend / divisor);
            } else {
                return left;
            }
        }
    }

    Value signed_factor() {
        // Signs nest recursively: "- - 5" parses as -(-5) = 5, and each sign counts one nesting
        // level.
        bool minus = at_.peek().is(Symbol::Minus);
        if (!minus && !at_.peek().is(Symbol::Plus))
            return factor();
        at_.next();
        Nested nested(depth_);
        double value = as_number(signed_factor());
        return minus ? -value : value;
    }

    Value factor() {
        // The token is consumed before it is classified. At End, next() stays put, and End is not
        // Open, so an expression cut short raises Syntax.
        const Token& token = at_.next();
        switch (token.kind) {
            case TokenKind::Number: return token.number;
            case TokenKind::String: return token.text;
            case TokenKind::Name: return variable(token.text);
            default: break;
        }
        if (!token.is(Symbol::Open))
            throw FaultError{Fault::Syntax};
        Nested nested(depth_);
        Value inner = any_of();
        // A missing ')' raises Syntax after the inner expression has been evaluated.
        at_.expect(Symbol::Close);
        return inner;
    }

    Value variable(const std::string& name) const {
        auto found = variables_.find(name);
        if (found != variables_.end())
            return found->second;
        // An unassigned name ending in '$' reads as "", and any other reads as 0. Nothing is
        // stored in the map.
        return name.ends_with('$') ? Value(std::string()) : Value(0.0);
    }

    Cursor& at_;
    const Variables& variables_;
    // depth_ starts at 0 for each Evaluator, so each expression gets the full nesting budget.
    std::size_t depth_ = 0;
};

}  // namespace

Value evaluate(Cursor& at, const Variables& variables) {
    // The cursor is left on the first token after the expression, for the caller to check.
    return Evaluator(at, variables).any_of();
}

double evaluate_number(Cursor& at, const Variables& variables) {
    // A string result here raises TypeMismatch.
    return as_number(evaluate(at, variables));
}

}  // namespace boardsim::basic
