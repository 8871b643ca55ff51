// basic_lexer.cpp - tokens of the simulated board's BASIC.
#include "basic_lexer.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include "basic_value.h"

namespace boardsim::basic {

namespace {

// Only whole, upper-cased words are matched against this table, so keyword order does not matter.
constexpr std::array<std::pair<std::string_view, Keyword>, 20> kKeywords = {{
    {"LET", Keyword::Let},     {"PRINT", Keyword::Print}, {"IF", Keyword::If},
    {"THEN", Keyword::Then},   {"GOTO", Keyword::Goto},   {"GOSUB", Keyword::Gosub},
    {"RETURN", Keyword::Return}, {"FOR", Keyword::For},   {"TO", Keyword::To},
    {"STEP", Keyword::Step},   {"NEXT", Keyword::Next},   {"END", Keyword::End},
    {"STOP", Keyword::Stop},   {"REM", Keyword::Rem},     {"INPUT", Keyword::Input},
    {"OUT", Keyword::Out},     {"DELAY", Keyword::Delay}, {"AND", Keyword::And},
    {"OR", Keyword::Or},       {"NOT", Keyword::Not},
}};

// Two-character symbols first, so "<=" is not read as '<' then '='.
constexpr std::array<std::pair<std::string_view, Symbol>, 15> kSymbols = {{
    {"<>", Symbol::NotEqual}, {"<=", Symbol::LessEqual}, {">=", Symbol::GreaterEqual},
    {"+", Symbol::Plus},      {"-", Symbol::Minus},      {"*", Symbol::Times},
    {"/", Symbol::Divide},    {"(", Symbol::Open},       {")", Symbol::Close},
    {"=", Symbol::Equal},     {"<", Symbol::Less},       {">", Symbol::Greater},
    {",", Symbol::Comma},     {";", Symbol::Semicolon},  {":", Symbol::Colon},
}};

// Casting to unsigned char keeps characters with the top bit set from reaching isdigit as negative
// values, which is undefined.
bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool is_letter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

class Lexer {
  public:
    explicit Lexer(std::string_view text) : text_(text) {}

    std::vector<Token> tokens() {
        std::vector<Token> tokens;
        for (;;) {
            skip_blanks();
            if (pos_ >= text_.size())
                break;
            tokens.push_back(token());
            // Text after REM is never split into tokens, so anything there, even a stray quote,
            // cannot cause a Bad token.
            if (tokens.back().is(Keyword::Rem))
                break;  // the remark is the rest of the line
        }
        // A default Token has kind End. Even an empty or blank line yields [End], which keeps
        // Cursor's invariant.
        tokens.emplace_back();
        return tokens;
    }

  private:
    void skip_blanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
    }

    Token token() {
        char c = text_[pos_];
        // A number starts with a digit, or with '.' followed by a digit. A lone '.' falls through
        // to symbol() and becomes Bad.
        if (is_digit(c) || (c == '.' && pos_ + 1 < text_.size() && is_digit(text_[pos_ + 1])))
            return number();
        if (is_letter(c))
            return word();
        if (c == '"')
            return string();
        return symbol();
    }

    // Digits with an optional fraction and exponent ("12", "1.5", ".5", "2E3").
    Token number() {
        std::size_t start = pos_;
        skip_digits();
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            skip_digits();
        }
        // The exponent is taken only when a digit follows the 'E' or its sign. "2E" and "2EX" lex
        // as the number 2 followed by the names E and EX.
        if (exponent_follows())
            skip_exponent();
        Token token;
        token.kind = TokenKind::Number;
        auto [end, error] = std::from_chars(text_.data() + start, text_.data() + pos_, token.number);
        // A parse that fails, stops early or overflows, such as "1E999", becomes a Bad token
        // instead of a number.
        if (error != std::errc() || end != text_.data() + pos_ || !std::isfinite(token.number))
            token.kind = TokenKind::Bad;  // out of range: no number the board can hold
        return token;
    }

    bool exponent_follows() const {
        // at is computed before the bounds check but is only read after it passes.
        std::size_t at = pos_ + 1;
        if (pos_ >= text_.size() || (text_[pos_] != 'E' && text_[pos_] != 'e'))
            return false;
        if (at < text_.size() && (text_[at] == '+' || text_[at] == '-'))
            ++at;
        return at < text_.size() && is_digit(text_[at]);
    }

    void skip_exponent() {
        // exponent_follows guaranteed a digit after the optional sign. "E+5" lands on the 5 here,
        // "E5" lands past it, and skip_digits takes any remaining digits.
        pos_ += 2;  // the 'E' and a sign or the first digit
        skip_digits();
    }

    void skip_digits() {
        while (pos_ < text_.size() && is_digit(text_[pos_]))
            ++pos_;
    }

    Token word() {
        std::string name;
        // Letters and digits are read whole and upper-cased, so "goto10" becomes the name GOTO10,
        // not GOTO and 10.
        while (pos_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[pos_])))
            name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++]))));
        Token token;
        for (const auto& [spelling, keyword] : kKeywords) {
            if (name == spelling) {
                token.kind = TokenKind::Keyword;
                token.keyword = keyword;
                return token;
            }
        }
        // '$' is appended only after the keyword check fails. "PRINT$" lexes as PRINT followed by
        // a '$' that symbol() turns into a Bad token.
        if (pos_ < text_.size() && text_[pos_] == '$') {
            name.push_back('$');
            ++pos_;
        }
        token.kind = TokenKind::Name;
        token.text = std::move(name);
        return token;
    }

    Token string() {
        // There are no escapes: the next quote ends the string. An unclosed string takes the rest
        // of the line.
        std::size_t close = text_.find('"', pos_ + 1);
        std::size_t end = close == std::string_view::npos ? text_.size() : close;
        Token token;
        token.kind = TokenKind::String;
        // The text excludes both quotes. For `"AB` with no closing quote, text is AB and pos_
        // moves to the end.
        token.text = text_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = close == std::string_view::npos ? end : close + 1;
        return token;
    }

    Token symbol() {
        Token token;
        token.kind = TokenKind::Bad;
        for (const auto& [spelling, symbol] : kSymbols) {
            // The first matching spelling in table order wins, which is why the two-character
            // relations come first.
            if (text_.substr(pos_).starts_with(spelling)) {
                token.kind = TokenKind::Symbol;
                token.symbol = symbol;
                pos_ += spelling.size();
                return token;
            }
        }
        // An unknown character is consumed, so the token loop always makes progress.
        ++pos_;
        return token;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<Token> lex_line(std::string_view text) {
    return Lexer(text).tokens();
}

const Token& Cursor::next() {
    const Token& token = (*tokens_)[index_];
    // The cursor never moves past End, so repeated next() calls keep returning End and index_
    // stays within the vector.
    if (token.kind != TokenKind::End)
        ++index_;
    return token;
}

bool Cursor::accept(Symbol symbol) {
    if (!peek().is(symbol))
        return false;
    next();
    return true;
}

bool Cursor::accept(Keyword keyword) {
    if (!peek().is(keyword))
        return false;
    next();
    return true;
}

void Cursor::expect(Symbol symbol) {
    if (!accept(symbol))
        throw FaultError{Fault::Syntax};
}

void Cursor::expect(Keyword keyword) {
    if (!accept(keyword))
        throw FaultError{Fault::Syntax};
}

// The returned reference points into the token vector and is valid only while that vector lives.
const std::string& Cursor::expect_name() {
    if (peek().kind != TokenKind::Name)
        throw FaultError{Fault::Syntax};
    return next().text;
}

bool Cursor::at_statement_end() const {
    // ':' separates statements on a line, so it ends a statement just as End does.
    return peek().kind == TokenKind::End || peek().is(Symbol::Colon);
}

void Cursor::expect_statement_end() const {
    if (!at_statement_end())
        throw FaultError{Fault::Syntax};
}

}  // namespace boardsim::basic
