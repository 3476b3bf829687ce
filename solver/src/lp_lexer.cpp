#include "lp_lexer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace lp {

using namespace lexer_detail;

namespace {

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

// Line ends, comments and the blanks between them, up to the next other byte.
const char* Lexer::skip_line_ends_and_comments(const char* p) {
  for (;;) {
    if (*p == '\\') {
      while (p < end_ && *p != '\n' && *p != '\r') ++p;
    } else if (*p == '\n' || *p == '\r') {
      // CR LF counts once; a lone CR or LF counts once.
      if (p[0] == '\r' && p[1] == '\n') ++p;
      ++p;
      ++line_;
      line_begin_ = p;
    } else if (cls(p) & kBlank) {
      ++p;
    } else {
      return p;
    }
  }
}

void Lexer::fail(Token& t, const char* message, std::size_t length) {
  t.kind = TokenKind::Error;
  t.length = length;
  error_ = message;
  p_ = end_;  // nothing after a lexical fault is read
}

// Names that are infinity words or faults, the rarer operators, the end of
// the text and control bytes. p_ is set past the token here.
void Lexer::lex_slow(Token& t, const char* p) {
  if (cls(p) & kNameStart) {
    const char* q = p + 1;
    while (cls(q) & kNameChar) ++q;
    t.length = static_cast<std::size_t>(q - p);
    if (*q == '[') return fail(t, "square brackets are not allowed in names", t.length + 1);
    if (t.length > kMaxNameLength) return fail(t, "name longer than 255 bytes", t.length);
    p_ = q;
    if (equals_folded(p, t.length, "inf") || equals_folded(p, t.length, "infinity")) {
      t.kind = TokenKind::Infinity;
      t.number = std::numeric_limits<double>::infinity();
    } else {
      t.kind = TokenKind::Name;
      t.hash = hash_name(p, t.length);
    }
    return;
  }
  if (p >= end_) {
    p_ = p;
    t.kind = TokenKind::EndOfFile;
    t.length = 0;
    return;
  }
  t.length = 1;
  p_ = p + 1;
  switch (*p) {
    case '=':
      t.kind = TokenKind::Equal;
      if (p[1] == '<') { t.kind = TokenKind::Less; t.length = 2; p_ = p + 2; }
      else if (p[1] == '>') { t.kind = TokenKind::Greater; t.length = 2; p_ = p + 2; }
      else if (p[1] == '=') fail(t, "'==' is not an operator; write '='", 2);
      return;
    case '[': t.kind = TokenKind::LBracket; return;
    case ']': t.kind = TokenKind::RBracket; return;
    case '*': t.kind = TokenKind::Star; return;
    case '^': t.kind = TokenKind::Caret; return;
    case '/':
      if (p[1] == '*' || p[1] == '/')
        return fail(t, "this is not a comment; only '\\' starts a comment in an LP file", 2);
      t.kind = TokenKind::Slash;
      return;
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
  fail(t, error_buffer_, 1);
}

// Numbers that the inline exact path cannot form: from_chars rounds them.
void Lexer::lex_number_slow(Token& t, const char* p, const char* q) {
  double value = 0.0;
  auto result = std::from_chars(p, q, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range)
    value = overflows(p, q) ? std::numeric_limits<double>::infinity() : 0.0;
  t.number = value;
}

}  // namespace lp
