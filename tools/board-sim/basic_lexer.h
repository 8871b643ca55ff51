// basic_lexer.h - splits one line of the simulated board's BASIC into
// tokens, and the cursor the statements and expressions read them with.
//
// Keywords and names are words of letters and digits starting with a letter,
// taken whole and in either case: "FOR I = 1 TO 9" has the keywords FOR and
// TO, while "TOTAL" is a name and "GOTO10" is a name too (keywords stand
// apart from what follows). A name may end in '$' (a string variable).
// REM takes the rest of the line. A string runs to its closing quote or to
// the end of the line. Any other character becomes a Bad token, which no
// statement accepts, so it surfaces as a syntax error when it is reached.
//
//   10 IF A$<>"X" THEN PRINT A*2: REM twice
//   -> Keyword IF, Name A$, Symbol <>, String X, Keyword THEN, Keyword PRINT,
//      Name A, Symbol *, Number 2, Symbol :, Keyword REM, End
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace boardsim::basic {

enum class Keyword : std::uint8_t {
    Let, Print, If, Then, Goto, Gosub, Return, For, To, Step, Next,
    End, Stop, Rem, Input, Out, Delay, And, Or, Not,
};

enum class Symbol : std::uint8_t {
    Plus, Minus, Times, Divide, Open, Close,
    Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual,
    Comma, Semicolon, Colon,
};

enum class TokenKind : std::uint8_t { Number, String, Name, Keyword, Symbol, Bad, End };

struct Token {
    TokenKind kind = TokenKind::End;
    Keyword keyword{};  // kind Keyword
    Symbol symbol{};    // kind Symbol
    double number = 0;  // kind Number
    std::string text;   // kind String: its characters; kind Name: upper case, with its '$'

    bool is(Keyword k) const { return kind == TokenKind::Keyword && keyword == k; }
    bool is(Symbol s) const { return kind == TokenKind::Symbol && symbol == s; }
    bool is_string_name() const { return kind == TokenKind::Name && text.ends_with('$'); }
};

// The tokens of one line's text (after its line number); the last is End.
std::vector<Token> lex_line(std::string_view text);

// Reads a line's tokens one by one. Reading past End stays on End.
class Cursor {
  public:
    Cursor(const std::vector<Token>& tokens, std::size_t index) : tokens_(&tokens), index_(index) {}

    const Token& peek() const { return (*tokens_)[index_]; }
    const Token& next();
    std::size_t index() const { return index_; }

    // Takes the token when it is the one asked for.
    bool accept(Symbol symbol);
    bool accept(Keyword keyword);
    // Takes the token asked for, or throws the Syntax fault.
    void expect(Symbol symbol);
    void expect(Keyword keyword);
    // Takes a variable's name, or throws the Syntax fault.
    const std::string& expect_name();
    // True at ':' or at the end of the line.
    bool at_statement_end() const;
    // Throws the Syntax fault unless the statement ends here.
    void expect_statement_end() const;

  private:
    const std::vector<Token>* tokens_;
    std::size_t index_;  // invariant: index_ < tokens_->size(), and the last token is End
};

}  // namespace boardsim::basic
