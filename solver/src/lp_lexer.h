// Bytes of an LP file to tokens. The lexer walks a buffer that ends in a zero
// byte and hands out one token at a time; a token points into the buffer, so
// lexing allocates nothing.
#ifndef SLV_LP_LEXER_H
#define SLV_LP_LEXER_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lp {

// ORDER TOKEN: keep in step with token_kind_text() in lp_lexer.cpp.
enum class TokenKind : unsigned char {
  EndOfFile,
  Name,
  Number,    // unsigned; value in Token::number
  Infinity,  // the words inf / infinity, any case; never a name
  Plus,
  Minus,
  Colon,
  Less,      // <  <=  =<
  Greater,   // >  >=  =>
  Equal,     // =
  Arrow,     // ->
  LBracket,
  RBracket,
  Star,
  Caret,
  Slash,
  Error,     // a lexical fault; Lexer::error() says which
};

const char* token_kind_text(TokenKind kind);

struct Token {
  TokenKind kind = TokenKind::EndOfFile;
  bool line_start = false;  // first token on its physical line
  const char* text = nullptr;
  std::size_t length = 0;
  std::size_t line = 0;    // 1-based
  std::size_t column = 0;  // 1-based byte offset in the line
  double number = 0.0;     // Number: value (+inf when it overflows a double)

  std::string_view view() const { return {text, length}; }
  const char* end() const { return text + length; }
};

inline constexpr std::size_t kMaxNameLength = 255;

class Lexer {
 public:
  // text[size] must be a zero byte.
  Lexer(const char* text, std::size_t size);

  Token next();

  // After an Error token: what went wrong, as "... " text without a final stop.
  const char* error() const { return error_; }
  std::size_t line() const { return line_; }

 private:
  void skip_blanks_and_comments();
  Token lex_number(Token t, const char* p);
  Token fail(Token t, const char* message, std::size_t length);

  const char* p_;
  const char* end_;
  const char* line_begin_;
  std::size_t line_ = 1;
  std::size_t last_token_line_ = 0;
  const char* error_ = "";
  char error_buffer_[64] = {};
};

}  // namespace lp

#endif
