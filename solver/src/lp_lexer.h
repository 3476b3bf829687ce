// Bytes of an LP file to tokens. The lexer walks a buffer that ends in a zero
// byte and hands out one token at a time; a token points into the buffer, so
// lexing allocates nothing. The common tokens are lexed inline here; line
// ends, comments, long numbers and faults take the out-of-line paths.
#ifndef SLV_LP_LEXER_H
#define SLV_LP_LEXER_H

#include <cstddef>
#include <cstdint>
#include <cstring>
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
  std::uint64_t hash = 0;  // Name: hash_name() of its bytes

  std::string_view view() const { return {text, length}; }
  const char* end() const { return text + length; }
};

inline constexpr std::size_t kMaxNameLength = 255;

// The hash of a name, for the name table and the label check. Names are
// short: a few overlapping loads cover every byte without a loop.
inline std::uint64_t hash_name(const char* p, std::size_t n) {
  auto load64 = [](const char* q) { std::uint64_t w; std::memcpy(&w, q, 8); return w; };
  auto load32 = [](const char* q) { std::uint32_t w; std::memcpy(&w, q, 4); return std::uint64_t{w}; };
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (n * 0xC2B2AE3D27D4EB4Full);
  if (n >= 8) {
    for (; n > 8; p += 8, n -= 8) {
      h = (h ^ load64(p)) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
    }
    h ^= load64(p + n - 8);  // the last eight bytes, overlapping the loop's
  } else if (n >= 4) {
    h ^= load32(p) | (load32(p + n - 4) << 32);
  } else if (n > 0) {
    auto byte = [](char c) { return std::uint64_t{static_cast<unsigned char>(c)}; };
    h ^= byte(p[0]) | (byte(p[n / 2]) << 8) | (byte(p[n - 1]) << 16);
  }
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 29;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 32;
  return h;
}
inline std::uint64_t hash_name(std::string_view s) { return hash_name(s.data(), s.size()); }

namespace lexer_detail {

// Byte classes. A byte may be in several (a letter is both a name start and a
// name character).
enum : unsigned char {
  kBlank = 1,      // space, tab, form feed, vertical tab
  kSkip = 2,       // CR, LF, backslash: line ends and comments
  kDigit = 4,
  kNameChar = 8,   // may continue a name
  kNameStart = 16, // may begin a name
  kControl = 32,   // refused outside comments; also the closing zero byte
};

struct ClassTable {
  unsigned char c[256];
  constexpr ClassTable() : c() {
    for (int b = 0; b < 0x20; ++b) c[b] = kControl;
    c[0x7F] = kControl;
    c[' '] = c['\t'] = c['\f'] = c['\v'] = kBlank;
    c['\r'] = c['\n'] = c['\\'] = kSkip;
    for (int b = '0'; b <= '9'; ++b) c[b] = kDigit | kNameChar;
    for (int b = 'a'; b <= 'z'; ++b) c[b] = kNameChar | kNameStart;
    for (int b = 'A'; b <= 'Z'; ++b) c[b] = kNameChar | kNameStart;
    for (int b = 0x80; b <= 0xFF; ++b) c[b] = kNameChar | kNameStart;
    const char* symbols = "!\"#$%&'(),;?@_`{|}~";
    for (const char* s = symbols; *s; ++s) c[static_cast<unsigned char>(*s)] = kNameChar | kNameStart;
    // '.' and '/' continue a name but cannot begin one.
    c['.'] = c['/'] = kNameChar;
  }
};

inline constexpr ClassTable kClass;

inline unsigned char cls(const char* p) { return kClass.c[static_cast<unsigned char>(*p)]; }
inline bool is_digit(char ch) { return static_cast<unsigned char>(ch - '0') < 10; }

}  // namespace lexer_detail

class Lexer {
 public:
  // text[size] must be a zero byte.
  Lexer(const char* text, std::size_t size);

  // Lexes the next token into t, every field of it.
  inline void next(Token& t);

  // After an Error token: what went wrong, as "... " text without a final stop.
  const char* error() const { return error_; }
  std::size_t line() const { return line_; }

 private:
  const char* skip_line_ends_and_comments(const char* p);
  void lex_slow(Token& t, const char* p);
  void lex_number_slow(Token& t, const char* p, const char* q);
  void fail(Token& t, const char* message, std::size_t length);

  const char* p_;
  const char* end_;
  const char* line_begin_;
  std::size_t line_ = 1;
  std::size_t last_token_line_ = 0;
  const char* error_ = "";
  char error_buffer_[64] = {};
};

inline void Lexer::next(Token& t) {
  using namespace lexer_detail;
  const char* p = p_;
  unsigned char c;
  for (;;) {
    c = cls(p);
    if (c & kBlank) {
      ++p;
    } else if (c & kSkip) {
      p = skip_line_ends_and_comments(p);
    } else {
      break;
    }
  }
  t.text = p;
  t.line = line_;
  t.column = static_cast<std::size_t>(p - line_begin_) + 1;
  t.line_start = line_ != last_token_line_;
  last_token_line_ = line_;
  t.number = 0.0;
  t.hash = 0;

  if (c & kNameStart) {
    const char* q = p + 1;
    while (cls(q) & kNameChar) ++q;
    t.length = static_cast<std::size_t>(q - p);
    if (*q == '[' || t.length > kMaxNameLength) return lex_slow(t, p);
    p_ = q;
    // inf and infinity, in any case, are never names.
    if ((t.length == 3 || t.length == 8) && (p[0] | 0x20) == 'i' && (p[1] | 0x20) == 'n' && (p[2] | 0x20) == 'f') {
      if (t.length == 3) return lex_slow(t, p);
      static constexpr char kRest[] = "inity";
      bool rest = true;
      for (int i = 0; i < 5; ++i) rest = rest && (p[3 + i] | 0x20) == kRest[i];
      if (rest) return lex_slow(t, p);
    }
    t.kind = TokenKind::Name;
    t.hash = hash_name(p, t.length);
    return;
  }

  if ((c & kDigit) || (*p == '.' && is_digit(p[1]))) {
    // Digits are gathered on the way: numbers of up to 19 digits whose value
    // the exact path below can form take no library call.
    const char* q = p;
    std::uint64_t mantissa = 0;
    for (; is_digit(*q); ++q) mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
    std::size_t digits = static_cast<std::size_t>(q - p);
    std::size_t fraction = 0;
    if (*q == '.') {
      const char* f = ++q;
      for (; is_digit(*q); ++q) mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
      fraction = static_cast<std::size_t>(q - f);
      digits += fraction;
    }
    // The exponent counts only when a digit follows e, e+ or e-; else the e
    // begins a name ("2ex" is 2 ex).
    long exponent = 0;
    if (*q == 'e' || *q == 'E') {
      const char* r = q + 1;
      bool negative = *r == '-';
      if (*r == '+' || *r == '-') ++r;
      if (is_digit(*r)) {
        for (; is_digit(*r); ++r)
          if (exponent < 100000) exponent = exponent * 10 + (*r - '0');
        if (negative) exponent = -exponent;
        q = r;
      }
    }
    t.kind = TokenKind::Number;
    t.length = static_cast<std::size_t>(q - p);
    p_ = q;
    // A mantissa below 2^53 and a power of ten up to 1e22 are both exact
    // doubles, so one multiplication or division rounds correctly.
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (digits <= 19 && mantissa < (std::uint64_t{1} << 53)) {
      long e = exponent - static_cast<long>(fraction);
      if (e >= -22 && e <= 22) {
        double m = static_cast<double>(mantissa);
        t.number = e < 0 ? m / kPow10[-e] : m * kPow10[e];
        return;
      }
    }
    return lex_number_slow(t, p, q);
  }

  t.length = 1;
  p_ = p + 1;
  switch (*p) {
    case '+': t.kind = TokenKind::Plus; return;
    case '-':
      if (p[1] == '>') { t.kind = TokenKind::Arrow; t.length = 2; p_ = p + 2; return; }
      t.kind = TokenKind::Minus;
      return;
    case ':': t.kind = TokenKind::Colon; return;
    case '<':
      t.kind = TokenKind::Less;
      if (p[1] == '=') { t.length = 2; p_ = p + 2; }
      return;
    case '>':
      t.kind = TokenKind::Greater;
      if (p[1] == '=') { t.length = 2; p_ = p + 2; }
      return;
    default:
      lex_slow(t, p);
      return;
  }
}

}  // namespace lp

#endif
