// basic_runner.cpp - the statements of the simulated board's BASIC and the
// loop that runs them one by one.
#include "basic_runner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace boardsim::basic {

namespace {

// With a non-negative step the loop goes on while the value is at most last, with a negative one
// while it is at least last. A step of 0 counts as counting up, so FOR I=1 TO 5 STEP 0 never ends
// by itself. For FOR I=5 TO 1 STEP -2, the values 5, 3 and 1 run and -1 stops.
bool loop_goes_on(double value, double last, double step) {
    return step >= 0 ? value <= last : value >= last;
}

// Drops the stored line's leading digits, so "10 PRINT A" yields " PRINT A". A line of digits only
// yields an empty view.
std::string_view without_line_number(std::string_view line) {
    std::size_t digits = line.find_first_not_of("0123456789");
    return digits == std::string_view::npos ? std::string_view() : line.substr(digits);
}

}  // namespace

Runner::Runner(const std::map<int, std::string>& program) {
    lines_.reserve(program.size());
    // std::map hands the lines over in number order, so lines_ stays sorted, which line_target's
    // binary search relies on.
    for (const auto& [number, text] : program)
        lines_.push_back({number, lex_line(without_line_number(text))});
    // A BREAK before any statement has run names the first line. An empty program keeps 0, and its
    // first step ends it at once.
    if (!lines_.empty())
        line_number_ = lines_.front().number;
}

RunState Runner::run(std::size_t statements) {
    if (state_ == RunState::Delay)
        state_ = RunState::Running;
    try {
        // The slice stops on the count or as soon as a statement moves the state off Running
        // (Input, Delay or Ended).
        for (std::size_t n = 0; n < statements && state_ == RunState::Running; ++n) {
            // Checked before each statement, so a slice can pass kOutputSlice by what one
            // statement writes.
            if (output_.size() >= kOutputSlice)
                break;
            step();
        }
    } catch (const FaultError& error) {
        // The program ends with its error line. at_ still points at the failing statement, but
        // Ended means nothing runs again.
        fail(error.fault);
    }
    return state_;
}

void Runner::give_input(std::string_view line) {
    if (state_ != RunState::Input)
        return;
    // The board has echoed the typed line, so the prompt's column no longer counts.
    column_ = 0;
    try {
        read_input(line);
    } catch (const FaultError& error) {
        fail(error.fault);
    }
}

void Runner::interrupt() {
    // A second Ctrl+C adds no second BREAK line.
    if (state_ != RunState::Ended)
        finish(in_line("BREAK"));
}

std::string Runner::take_output() {
    std::string output;
    // The swap leaves output_ empty, so the next slice may fill it again up to kOutputSlice.
    output.swap(output_);
    return output;
}

void Runner::step() {
    // Running past the last line ends the program without a message, just as END does.
    if (at_.line >= lines_.size()) {
        finish({});
        return;
    }
    const Line& line = lines_[at_.line];
    line_number_ = line.number;
    // The cursor starts at the statement's first token, which may be mid-line after ':' or THEN.
    Cursor at(line.tokens, at_.token);
    // Only statements that return Next are checked for a clean end and stepped past. INPUT and
    // DELAY return Next, so the program resumes after them once the wait is over.
    if (execute(at) == Flow::Next) {
        at.expect_statement_end();
        at_ = after(at_.line, at);
    }
}

Runner::Flow Runner::execute(Cursor& at) {
    const Token& first = at.peek();
    // A statement that starts with a name is an assignment without LET.
    if (first.kind == TokenKind::Name)
        return assignment(at);
    if (at.at_statement_end())
        return Flow::Next;  // an empty statement, as in "10 PRINT 1::PRINT 2"
    if (first.kind != TokenKind::Keyword)
        throw FaultError{Fault::Syntax};
    // The keyword is consumed here, so each handler sees only its operands.
    at.next();
    switch (first.keyword) {
        case Keyword::Let: return assignment(at);
        case Keyword::Print: return print(at);
        case Keyword::If: return if_then(at);
        case Keyword::Goto: return go_to(at);
        case Keyword::Gosub: return gosub(at);
        case Keyword::Return: return return_from(at);
        case Keyword::For: return for_loop(at);
        case Keyword::Next: return next(at);
        case Keyword::Input: return input(at);
        case Keyword::Out: return out(at);
        case Keyword::Delay: return delay(at);
        case Keyword::End: return end(at, {});
        case Keyword::Stop: return end(at, in_line("BREAK"));
        case Keyword::Rem: return Flow::Next;
        default: throw FaultError{Fault::Syntax};  // THEN, TO, AND ... cannot start a statement
    }
}

Runner::Flow Runner::assignment(Cursor& at) {
    const std::string& name = at.expect_name();
    at.expect(Symbol::Equal);
    assign(name, evaluate(at, variables_));
    return Flow::Next;
}

Runner::Flow Runner::print(Cursor& at) {
    // line_end is true when the last item was a value or when there were no items, so a bare PRINT
    // writes an empty line and a trailing ';' or ',' leaves the line open.
    bool line_end = true;
    while (!at.at_statement_end()) {
        line_end = false;
        if (at.accept(Symbol::Semicolon))
            continue;
        if (at.accept(Symbol::Comma)) {
            // At column 5 this writes 9 blanks to reach column 14. At exactly column 14 it writes
            // a full 14 blanks, to column 28.
            write(std::string(kPrintZone - column_ % kPrintZone, ' '));
            continue;
        }
        Value value = evaluate(at, variables_);
        const double* number = std::get_if<double>(&value);
        write(number ? format_number(*number) : std::get<std::string>(value));
        line_end = true;
    }
    if (line_end)
        new_line();
    return Flow::Next;
}

Runner::Flow Runner::if_then(Cursor& at) {
    double condition = evaluate_number(at, variables_);
    at.expect(Keyword::Then);
    // A false condition skips the whole rest of the line, including any statements after ':'. On
    // the last line this leads to the quiet end in step().
    if (condition == 0) {
        at_ = {at_.line + 1, 0};
        return Flow::Jumped;
    }
    // THEN followed by a number acts as GOTO that line.
    if (at.peek().kind == TokenKind::Number)
        return go_to(at);
    // Returns Jumped, so step() does not demand a statement end right after THEN.
    at_.token = at.index();  // the statement after THEN runs next
    return Flow::Jumped;
}

Runner::Flow Runner::go_to(Cursor& at) {
    Position target = line_target(at);
    at.expect_statement_end();
    at_ = target;
    return Flow::Jumped;
}

Runner::Flow Runner::gosub(Cursor& at) {
    Position target = line_target(at);
    at.expect_statement_end();
    if (returns_.size() >= kMaxGosubDepth)
        throw FaultError{Fault::OutOfMemory};
    // The return point is the statement after GOSUB, which can follow a ':' on the same line. The
    // open loop count lets RETURN drop loops opened inside the subroutine.
    returns_.push_back({after(at_.line, at), for_loops_.size()});
    at_ = target;
    return Flow::Jumped;
}

Runner::Flow Runner::return_from(Cursor& at) {
    at.expect_statement_end();
    if (returns_.empty())
        throw FaultError{Fault::ReturnWithoutGosub};
    Subroutine subroutine = returns_.back();
    returns_.pop_back();
    // Loops the subroutine opened and left open are dropped, so a NEXT after RETURN cannot reach
    // them.
    if (for_loops_.size() > subroutine.for_depth)
        for_loops_.erase(for_loops_.begin() + static_cast<std::ptrdiff_t>(subroutine.for_depth), for_loops_.end());
    at_ = subroutine.back;
    return Flow::Jumped;
}

Runner::Flow Runner::for_loop(Cursor& at) {
    const std::string& name = at.expect_name();
    if (name.ends_with('$'))
        throw FaultError{Fault::TypeMismatch};
    at.expect(Symbol::Equal);
    double first = evaluate_number(at, variables_);
    at.expect(Keyword::To);
    double last = evaluate_number(at, variables_);
    double step = at.accept(Keyword::Step) ? evaluate_number(at, variables_) : 1;
    at.expect_statement_end();
    // The variable is set before forget_loop drops any loop already using it, together with every
    // loop opened after that one.
    variables_[name] = first;
    forget_loop(name);
    Position body = after(at_.line, at);
    if (!loop_goes_on(first, last, step)) {
        at_ = after_matching_next(body);
        return Flow::Jumped;
    }
    if (for_loops_.size() >= kMaxForDepth)
        throw FaultError{Fault::OutOfMemory};
    for_loops_.push_back({name, last, step, body});
    at_ = body;
    return Flow::Jumped;
}

Runner::Flow Runner::next(Cursor& at) {
    std::string name;
    // NEXT without a name matches the innermost loop.
    if (at.peek().kind == TokenKind::Name)
        name = at.next().text;
    at.expect_statement_end();
    auto loop = std::find_if(for_loops_.rbegin(), for_loops_.rend(), [&](const ForLoop& open) {
        return name.empty() || open.variable == name;
    });
    if (loop == for_loops_.rend())
        throw FaultError{Fault::NextWithoutFor};
    // loop.base() is one past the found loop, so this drops only the inner loops, and the found
    // loop becomes back().
    for_loops_.erase(loop.base(), for_loops_.end());  // loops opened inside it end with it
    ForLoop& current = for_loops_.back();
    double& value = std::get<double>(variables_[current.variable]);
    value = checked(value + current.step);
    if (loop_goes_on(value, current.last, current.step)) {
        at_ = current.body;
        return Flow::Jumped;
    }
    for_loops_.pop_back();
    return Flow::Next;
}

Runner::Flow Runner::input(Cursor& at) {
    // INPUT "N";A prompts "N? ", while INPUT "N",A prompts just "N".
    std::string prompt = "? ";
    if (at.peek().kind == TokenKind::String) {
        std::string text = at.next().text;
        if (at.accept(Symbol::Semicolon)) {
            prompt = text + prompt;
        } else {
            at.expect(Symbol::Comma);
            prompt = text;
        }
    }
    std::vector<std::string> names{at.expect_name()};
    while (at.accept(Symbol::Comma))
        names.push_back(at.expect_name());
    at.expect_statement_end();
    // The names are stored reversed, so read_input takes them from back() in typed order.
    input_names_.assign(names.rbegin(), names.rend());
    write(prompt);
    state_ = RunState::Input;
    return Flow::Next;
}

void Runner::read_input(std::string_view line) {
    const std::string& name = input_names_.back();
    if (name.ends_with('$')) {
        // A string name takes the whole line, blanks included; assign checks its length.
        assign(name, std::string(line));
    } else {
        // "12abc" does not parse as a whole number, so the program ends with TYPE MISMATCH.
        std::optional<double> number = parse_number(line);
        if (!number)
            throw FaultError{Fault::TypeMismatch};
        assign(name, *number);
    }
    input_names_.pop_back();
    if (input_names_.empty()) {
        state_ = RunState::Running;
    } else {
        // Further names are asked with "? " only, not with the prompt text.
        write("? ");
    }
}

Runner::Flow Runner::out(Cursor& at) {
    int port = quantity(at, 255);
    at.expect(Symbol::Comma);
    ports_[port] = quantity(at, 255);
    return Flow::Next;
}

Runner::Flow Runner::delay(Cursor& at) {
    // The delay may be 0 to INT_MAX milliseconds. at_ has already moved past DELAY.
    delay_ = std::chrono::milliseconds(quantity(at, std::numeric_limits<int>::max()));
    state_ = RunState::Delay;
    return Flow::Next;
}

Runner::Flow Runner::end(Cursor& at, std::string_view message) {
    at.expect_statement_end();
    finish(message);
    return Flow::Jumped;
}

Runner::Position Runner::after(std::size_t line, const Cursor& at) const {
    // A statement ending at ':' is followed by the statement after the colon; otherwise the next
    // line's first statement follows, or the position past the end.
    if (at.peek().is(Symbol::Colon))
        return {line, at.index() + 1};
    return {line + 1, 0};
}

Runner::Position Runner::line_target(Cursor& at) const {
    const Token& token = at.next();
    if (token.kind != TokenKind::Number)
        throw FaultError{Fault::Syntax};
    auto found = std::lower_bound(lines_.begin(), lines_.end(), token.number,
                                  [](const Line& line, double number) { return line.number < number; });
    if (found == lines_.end() || found->number != token.number)
        throw FaultError{Fault::UndefinedLine};
    return {static_cast<std::size_t>(found - lines_.begin()), 0};
}

Runner::Position Runner::after_matching_next(Position body) const {
    std::size_t inner_loops = 0;
    for (Position at = body; at.line < lines_.size(); ++at.line, at.token = 0) {
        const std::vector<Token>& tokens = lines_[at.line].tokens;
        for (; at.token < tokens.size(); ++at.token) {
            if (tokens[at.token].is(Keyword::For)) {
                ++inner_loops;
            } else if (tokens[at.token].is(Keyword::Next) && inner_loops-- == 0) {
                // Skips an optional name and requires the NEXT statement to end, so the loop goes
                // on after that NEXT.
                Cursor next(tokens, at.token + 1);
                if (next.peek().kind == TokenKind::Name)
                    next.next();
                next.expect_statement_end();
                return after(at.line, next);
            }
        }
    }
    throw FaultError{Fault::ForWithoutNext};
}

void Runner::forget_loop(const std::string& variable) {
    auto loop = std::find_if(for_loops_.begin(), for_loops_.end(),
                             [&](const ForLoop& open) { return open.variable == variable; });
    // With no loop of that name, find_if returns end() and nothing is erased.
    for_loops_.erase(loop, for_loops_.end());
}

// A whole number from 0 to most; a fraction is cut off.
int Runner::quantity(Cursor& at, int most) {
    // A fraction is cut off: 3.9 gives 3, and -0.5 gives -0, which passes the check as 0.
    double value = std::trunc(evaluate_number(at, variables_));
    if (value < 0 || value > most)
        throw FaultError{Fault::IllegalQuantity};
    return static_cast<int>(value);
}

void Runner::assign(const std::string& name, Value value) {
    const std::string* text = std::get_if<std::string>(&value);
    // The '$' on the name must match the value's type both ways, so A = "X" and A$ = 1 both fault.
    if (name.ends_with('$') != (text != nullptr))
        throw FaultError{Fault::TypeMismatch};
    if (text && text->size() > kMaxStringLength)
        throw FaultError{Fault::StringTooLong};
    variables_[name] = std::move(value);
}

void Runner::write(std::string_view text) {
    output_ += text;
    // column_ counts bytes written since the last line end; print's zone padding depends on it.
    column_ += text.size();
}

void Runner::new_line() {
    output_ += "\r\n";
    column_ = 0;
}

std::string Runner::in_line(std::string_view what) const {
    return std::string(what) + " IN LINE " + std::to_string(line_number_);
}

void Runner::fail(Fault fault) {
    finish(in_line(std::string("ERROR: ").append(fault_name(fault))));
}

void Runner::finish(std::string_view message) {
    // An open output line is ended first, so the message starts on a fresh line. An empty message
    // (END, or the program's end) adds only that line end.
    if (column_ != 0)
        new_line();
    if (!message.empty()) {
        write(message);
        new_line();
    }
    state_ = RunState::Ended;
}

}  // namespace boardsim::basic
