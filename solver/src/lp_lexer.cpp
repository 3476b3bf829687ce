#include "lp_lexer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace lp {

namespace {

// Byte classes. A byte may be in several (a letter is both a name start and a
// name character).
enum : unsigned char {
  kBlank = 1,      // space, tab, form feed, vertical tab
  kLineEnd = 2,    // CR, LF
  kDigit = 4,
  kNameChar = 8,   // may continue a name
  kNameStart = 16, // may begin a name
  kControl = 32,   // refused outside comments
};

struct ClassTable {
  unsigned char c[256];
  constexpr ClassTable() : c() {
    for (int b = 0; b < 0x20; ++b) c[b] = kControl;
    c[0x7F] = kControl;
    c[' '] = c['\t'] = c['\f'] = c['\v'] = kBlank;
    c['\r'] = c['\n'] = kLineEnd;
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

constexpr ClassTable kClass;

inline unsigned char cls(const char* p) { return kClass.c[static_cast<unsigned char>(*p)]; }

inline bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// The decimal magnitude (power of ten of the leading digit, plus one) of a
// number that from_chars found out of range, to tell overflow from underflow.
bool overflows(const char* b, const char* e) {
  long long lead = 0;  // position of the first non-zero digit relative to the point
  bool seen_point = false, seen_digit = false;
  const char* p = b;
  for (; p < e && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') { seen_point = true; continue; }
    if (!seen_digit) {
      if (*p == '0') { if (seen_point) --lead; continue; }
      seen_digit = true;
      if (seen_point) break;
      lead = 1;
      continue;
    }
    if (!seen_point && lead < 1000000) ++lead;
  }
  if (!seen_digit) return false;  // zero, whatever the exponent
  while (p < e && *p != 'e' && *p != 'E') ++p;
  long long exponent = 0;
  if (p < e) {
    ++p;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    for (; p < e; ++p)
      if (exponent < 100000000) exponent = exponent * 10 + (*p - '0');
    if (negative) exponent = -exponent;
  }
  return lead + exponent > 0;
}

bool equals_folded(const char* p, std::size_t n, const char* word) {
  for (std::size_t i = 0; i < n; ++i) {
    char ch = p[i];
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (ch != word[i] || word[i] == '\0') return false;
  }
  return word[n] == '\0';
}

}  // namespace

const char* token_kind_text(TokenKind kind) {
  switch (kind) {
    case TokenKind::EndOfFile: return "end of file";
    case TokenKind::Name: return "name";
    case TokenKind::Number: return "number";
    case TokenKind::Infinity: return "infinity";
    case TokenKind::Plus: return "'+'";
    case TokenKind::Minus: return "'-'";
    case TokenKind::Colon: return "':'";
    case TokenKind::Less: return "'<='";
    case TokenKind::Greater: return "'>='";
    case TokenKind::Equal: return "'='";
    case TokenKind::Arrow: return "'->'";
    case TokenKind::LBracket: return "'['";
    case TokenKind::RBracket: return "']'";
    case TokenKind::Star: return "'*'";
    case TokenKind::Caret: return "'^'";
    case TokenKind::Slash: return "'/'";
    case TokenKind::Error: return "error";
  }
  return "token";
}

Lexer::Lexer(const char* text, std::size_t size) : p_(text), end_(text + size), line_begin_(text) {
  if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) p_ = line_begin_ = text + 3;
}

void Lexer::skip_blanks_and_comments() {
  for (;;) {
    unsigned char c = cls(p_);
    if (c & kBlank) {
      ++p_;
    } else if (c & kLineEnd) {
      // CR LF counts once; a lone CR or LF counts once.
      if (p_[0] == '\r' && p_[1] == '\n') ++p_;
      ++p_;
      ++line_;
      line_begin_ = p_;
    } else if (*p_ == '\\') {
      while (p_ < end_ && *p_ != '\n' && *p_ != '\r') ++p_;
    } else {
      return;
    }
  }
}

Token Lexer::fail(Token t, const char* message, std::size_t length) {
  t.kind = TokenKind::Error;
  t.length = length;
  error_ = message;
  p_ = end_;  // nothing after a lexical fault is read
  return t;
}

Token Lexer::next() {
  skip_blanks_and_comments();
  Token t;
  t.text = p_;
  t.line = line_;
  t.column = static_cast<std::size_t>(p_ - line_begin_) + 1;
  t.line_start = line_ != last_token_line_;
  last_token_line_ = line_;
  const char* p = p_;
  if (p >= end_) {
    t.kind = TokenKind::EndOfFile;
    return t;
  }
  unsigned char c = cls(p);
  if (c & kNameStart) {
    const char* q = p + 1;
    while (cls(q) & kNameChar) ++q;
    t.length = static_cast<std::size_t>(q - p);
    if (*q == '[') return fail(t, "square brackets are not allowed in names", t.length + 1);
    if (t.length > kMaxNameLength) return fail(t, "name longer than 255 bytes", t.length);
    p_ = q;
    t.kind = (equals_folded(p, t.length, "inf") || equals_folded(p, t.length, "infinity"))
                 ? TokenKind::Infinity
                 : TokenKind::Name;
    if (t.kind == TokenKind::Infinity) t.number = std::numeric_limits<double>::infinity();
    return t;
  }
  if ((c & kDigit) || (*p == '.' && is_digit(p[1]))) return lex_number(t, p);
  t.length = 1;
  p_ = p + 1;
  switch (*p) {
    case '+': t.kind = TokenKind::Plus; return t;
    case '-':
      if (p[1] == '>') { t.kind = TokenKind::Arrow; t.length = 2; p_ = p + 2; return t; }
      t.kind = TokenKind::Minus;
      return t;
    case ':': t.kind = TokenKind::Colon; return t;
    case '<':
      t.kind = TokenKind::Less;
      if (p[1] == '=') { t.length = 2; p_ = p + 2; }
      return t;
    case '>':
      t.kind = TokenKind::Greater;
      if (p[1] == '=') { t.length = 2; p_ = p + 2; }
      return t;
    case '=':
      t.kind = TokenKind::Equal;
      if (p[1] == '<') { t.kind = TokenKind::Less; t.length = 2; p_ = p + 2; }
      else if (p[1] == '>') { t.kind = TokenKind::Greater; t.length = 2; p_ = p + 2; }
      else if (p[1] == '=') return fail(t, "'==' is not an operator; write '='", 2);
      return t;
    case '[': t.kind = TokenKind::LBracket; return t;
    case ']': t.kind = TokenKind::RBracket; return t;
    case '*': t.kind = TokenKind::Star; return t;
    case '^': t.kind = TokenKind::Caret; return t;
    case '/':
      if (p[1] == '*' || p[1] == '/')
        return fail(t, "this is not a comment; only '\\' starts a comment in an LP file", 2);
      t.kind = TokenKind::Slash;
      return t;
    case '.': {
      const char* q = p + 1;
      while (cls(q) & kNameChar) ++q;
      return fail(t, "a name cannot start with '.'", static_cast<std::size_t>(q - p));
    }
    default:
      break;
  }
  // Only control bytes are left: every printable byte has a meaning above.
  std::snprintf(error_buffer_, sizeof error_buffer_, "unexpected control character 0x%02X",
                static_cast<unsigned>(static_cast<unsigned char>(*p)));
  return fail(t, error_buffer_, 1);
}

Token Lexer::lex_number(Token t, const char* p) {
  // Digits are gathered on the way: most numbers fit the exact fast path
  // below, and from_chars takes the rest.
  std::uint64_t mantissa = 0;
  int digits = 0;    // significant digits gathered into mantissa
  int exponent = 0;  // decimal exponent of mantissa
  bool exact = true;
  const char* q = p;
  for (; is_digit(*q); ++q) {
    if (digits < 19) {
      mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
      if (mantissa) ++digits;
    } else {
      exact = false;
    }
  }
  if (*q == '.') {
    for (++q; is_digit(*q); ++q) {
      if (digits < 19) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
        if (mantissa) ++digits;
        --exponent;
      } else {
        exact = false;
      }
    }
  }
  // The exponent counts only when a digit follows e, e+ or e-; else the e
  // begins a name ("2ex" is 2 ex).
  if (*q == 'e' || *q == 'E') {
    const char* r = q + 1;
    bool negative = *r == '-';
    if (*r == '+' || *r == '-') ++r;
    if (is_digit(*r)) {
      int e = 0;
      for (; is_digit(*r); ++r)
        if (e < 100000) e = e * 10 + (*r - '0');
      exponent += negative ? -e : e;
      q = r;
    }
  }
  t.kind = TokenKind::Number;
  t.length = static_cast<std::size_t>(q - p);
  p_ = q;
  // Exact fast path: a mantissa below 2^53 and a power of ten up to 1e22 are
  // both exact doubles, so one multiplication or division rounds correctly.
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (exact && mantissa < (std::uint64_t{1} << 53) && exponent >= -22 && exponent <= 22) {
    double m = static_cast<double>(mantissa);
    t.number = exponent < 0 ? m / kPow10[-exponent] : m * kPow10[exponent];
    return t;
  }
  double value = 0.0;
  auto result = std::from_chars(p, q, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range)
    value = overflows(p, q) ? std::numeric_limits<double>::infinity() : 0.0;
  t.number = value;
  return t;
}

}  // namespace lp
