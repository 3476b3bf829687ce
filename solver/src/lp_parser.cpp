/*
 * Reads an LP file in one pass by recursive descent, filling a ReadState and a Model. run() finds
 * a section header, hands over to that section's parse method and relies on it to stop at the next
 * header or at the end of the file. Coefficients go straight into the objective or gather in a row
 * buffer, which commit_row() or parse_indicator() stores and empties. A method that fails leaves
 * the token ring and the row buffer in mid-statement, so its caller must give up too. Row labels
 * are kept as pointers into the text, which must therefore outlive the state.
 */
#include "lp_parser.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "lp_lexer.h"

namespace lp {

namespace {

// A new value needs a case in section_title(), in section_place() and in the switch of run(),
// where a missing case would leave the section's tokens unread.
enum class Section : unsigned char {
  Objective, Constraints, Lazy, Cuts, Bounds, General, Binary, Semi, Sos, End,
};

// ORDER SECTION
const char* section_title(Section s) {
  // These titles are for messages; headers in the file are matched through kHeaderWords instead.
  switch (s) {
    case Section::Objective: return "Minimize";
    case Section::Constraints: return "Subject To";
    case Section::Lazy: return "Lazy Constraints";
    case Section::Cuts: return "User Cuts";
    case Section::Bounds: return "Bounds";
    case Section::General: return "General";
    case Section::Binary: return "Binary";
    case Section::Semi: return "Semi-Continuous";
    case Section::Sos: return "SOS";
    case Section::End: return "End";
  }
  return "";
}

// The usual place of a section in a file; a smaller place after a larger
// one earns the out-of-order warning.
int section_place(Section s) {
  // Sections with equal places may come in either order: Binary before General draws no warning,
  // while Bounds (3) after General (4) does.
  switch (s) {
    case Section::Objective: return 1;
    case Section::Constraints: case Section::Lazy: case Section::Cuts: return 2;
    case Section::Bounds: return 3;
    case Section::General: case Section::Binary: case Section::Semi: return 4;
    case Section::Sos: return 5;
    case Section::End: return 6;
  }
  return 0;
}

// One spelling of a section header, in lower case because header_word() compares it with a folded
// token. maximize matters for objective words alone.
struct HeaderWord {
  const char* word;
  Section section;
  bool maximize;
  const char* second;  // the second word of a two-word header, on the same line
};

// A new word may need a change in header_word() as well, which drops tokens longer than 8 letters
// or with a first letter outside its switch before it reads this table. No spelling occurs twice,
// so the order of the entries has no effect.
constexpr HeaderWord kHeaderWords[] = {
    {"minimize", Section::Objective, false, nullptr}, {"minimise", Section::Objective, false, nullptr},
    {"minimum", Section::Objective, false, nullptr},  {"min", Section::Objective, false, nullptr},
    {"maximize", Section::Objective, true, nullptr},  {"maximise", Section::Objective, true, nullptr},
    {"maximum", Section::Objective, true, nullptr},   {"max", Section::Objective, true, nullptr},
    {"subject", Section::Constraints, false, "to"},   {"such", Section::Constraints, false, "that"},
    {"st", Section::Constraints, false, nullptr},     {"s.t.", Section::Constraints, false, nullptr},
    {"st.", Section::Constraints, false, nullptr},    {"lazy", Section::Lazy, false, "constraints"},
    {"user", Section::Cuts, false, "cuts"},           {"bounds", Section::Bounds, false, nullptr},
    {"bound", Section::Bounds, false, nullptr},       {"general", Section::General, false, nullptr},
    {"generals", Section::General, false, nullptr},   {"gen", Section::General, false, nullptr},
    {"integer", Section::General, false, nullptr},    {"integers", Section::General, false, nullptr},
    {"binary", Section::Binary, false, nullptr},      {"binaries", Section::Binary, false, nullptr},
    {"bin", Section::Binary, false, nullptr},         {"semi", Section::Semi, false, nullptr},
    {"semis", Section::Semi, false, nullptr},         {"sos", Section::Sos, false, nullptr},
    {"end", Section::End, false, nullptr},
};

// Words of related formats that are no headers here; an error at such a
// word at the start of a line gets a hint.
constexpr const char* kForeignWords[] = {
    "int", "sec", "sin", "semicontinuous", "problem", "pwl", "declarations", "declaration",
};

// The longest token that fold() accepts; its output buffer needs one byte more for the closing
// zero. The limit must not fall below the longest word compared, 'semicontinuous' with 14 letters.
constexpr std::size_t kMaxFolded = 16;

// ASCII lower case of a short token; false when it is too long to be a keyword.
bool fold(std::string_view s, char* out) {
  if (s.size() > kMaxFolded) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // Letters A to Z change and nothing else does, so symbols and bytes from 0x80 up compare as
    // they stand, whatever the locale.
    out[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  out[s.size()] = '\0';
  return true;
}

// word must be given in lower case. A token longer than 16 bytes is no match; fold() is tested
// first, so strcmp() does not read a buffer that was left unfilled.
bool is_word(const Token& t, const char* word) {
  char w[kMaxFolded + 1];
  return t.kind == TokenKind::Name && fold(t.view(), w) && std::strcmp(w, word) == 0;
}

const HeaderWord* header_word(const Token& t) {
  // Most names at line start are variables or labels: the longest header
  // word has 8 letters, and all begin with one of a few letters.
  if (t.kind != TokenKind::Name || t.length > 8) return nullptr;
  // Or-ing with 0x20 turns an ASCII capital into its small letter: 'S' (0x53) becomes 's' (0x73).
  // The cases are the first letters found in kHeaderWords and must grow with that table.
  switch (t.text[0] | 0x20) {
    case 'b': case 'e': case 'g': case 'i': case 'l': case 'm': case 's': case 'u': break;
    default: return nullptr;
  }
  char w[kMaxFolded + 1];
  if (!fold(t.view(), w)) return nullptr;
  for (const HeaderWord& h : kHeaderWords)
    if (std::strcmp(w, h.word) == 0) return &h;
  return nullptr;
}

bool is_sense(TokenKind k) { return k == TokenKind::Less || k == TokenKind::Greater || k == TokenKind::Equal; }
bool is_sign(TokenKind k) { return k == TokenKind::Plus || k == TokenKind::Minus; }
// A star right after a number is taken by parse_expression() before it asks this, so a star found
// here stands elsewhere, as in 'x * y'.
bool is_quadratic(TokenKind k) {
  return k == TokenKind::LBracket || k == TokenKind::Caret || k == TokenKind::Star || k == TokenKind::Slash;
}

// Whatever is neither Less nor Greater yields 'E', so callers make sure of is_sense() first.
char sense_char(TokenKind k) { return k == TokenKind::Less ? 'L' : k == TokenKind::Greater ? 'G' : 'E'; }
// Magnitudes from 1e20 up collapse to kInfinity itself: 1e30 becomes 1e20 and -1e25 becomes -1e20.
// A side without a limit thus has one single value.
double clamp_infinite(double v) { return v >= kInfinity ? kInfinity : v <= -kInfinity ? -kInfinity : v; }

constexpr const char* kQuadratic = "quadratic terms are not supported; this solver handles linear models only";

// Decides where add_term() puts coefficients and whether a bare number is allowed. Objective adds
// to the per-column objective; Row and Conclusion fill the row buffer, and Conclusion refuses
// constants.
enum class ExprMode { Objective, Row, Conclusion };

// What remains of an expression besides its coefficients, which add_term() has already stored.
// terms counts before merging, so 'x - x' has two terms and draws no warning about missing
// variables, although its coefficient cancels.
struct Expr {
  double constant = 0.0;
  bool has_constant = false;
  Token constant_token;  // the first constant, for errors
  int terms = 0;         // variable terms as written
};

// Filled by header_at() when that returns true, and left alone otherwise. tokens is the number of
// tokens run() takes to step past the header: 1 for 'Bounds', 2 for 'Subject To', 3 for
// 'Semi-Continuous'.
struct Header {
  Section section = Section::End;
  bool maximize = false;
  unsigned tokens = 0;
};

// Good for one file and one call of run(), since nothing resets the token ring or the statement
// count. header_at(), label_follows(), label_length(), indicator_head() and sos_header() look
// ahead without taking a token, so they may be asked repeatedly at the same place.
class Parser {
 public:
  Parser(const char* text, std::size_t size, ReadState& st, Diagnostics& diag, Model* m)
      : lexer_(text, size), st_(st), diag_(diag), m_(m) {}

  bool run();

 private:
  // ---- tokens: a ring of look-ahead over the lexer. The lexer runs
  // kAhead tokens ahead of the parser, and the name-table slot of each name
  // is prefetched as it is lexed: by the time the parser looks the name up,
  // its slot is in the cache. (The lexer reads without context, so lexing
  // ahead changes no token.)
  static constexpr unsigned kRing = 32;
  static constexpr unsigned kAhead = 16;
  // peek(6) keeps 6 + 16 + 1 = 23 tokens in the ring, which leaves 9 slots for tokens that were
  // taken but are still referred to.
  static_assert(kAhead + 7 < kRing, "peek(6) and take() need room in the ring");
  const Token& peek(unsigned k = 0) {
    // Tokens do not move once lexed, so a reference from an earlier peek() survives later ones.
    while (count_ <= k + kAhead) {
      // The mask works as a modulus because kRing is a power of two: position 33 falls on slot 1.
      Token& t = ring_[(head_ + count_) & (kRing - 1)];
      lexer_.next(t);
      if (t.kind == TokenKind::Name) st_.columns.prefetch(t.hash);
      ++count_;
    }
    return ring_[(head_ + k) & (kRing - 1)];
  }
  // The token stays in its slot until kRing - kAhead - 7 more tokens are
  // taken: long enough for a caller to copy it.
  const Token& take() {
    const Token& t = peek(0);
    head_ = (head_ + 1) & (kRing - 1);
    --count_;
    // The end token is left out, so last_line_ stays at the last token with text, where run()
    // reports a missing End.
    if (t.kind != TokenKind::EndOfFile) last_line_ = t.line;
    return t;
  }

  bool header_at(Header* h);
  // The loop condition of the section parsers. They stop in front of the header without taking it,
  // and run() reads it again.
  bool at_section_end() {
    Header h;
    return peek(0).kind == TokenKind::EndOfFile || header_at(&h);
  }
  // The name may stand in mid-line, but its colon must be on the same line. A label that begins
  // with a digit is not seen here; label_length() handles those.
  bool label_follows() {
    const Token& t = peek(0);
    return t.kind == TokenKind::Name && peek(1).kind == TokenKind::Colon && !peek(1).line_start;
  }

  // ---- diagnostics
  bool fail(const Token& t, const std::string& text);
  bool expected(const Token& t, const std::string& what, bool same_line = false);
  std::string found(const Token& t, bool same_line) const;
  std::string hint(const Token& t) const;
  std::string context() const;
  std::string statement_name() const;

  // ---- sections
  bool parse_objective();
  bool parse_constraints(Section s);
  bool parse_constraint(Section s);
  bool parse_indicator(Section s, unsigned head, const Token& first);
  bool parse_bounds();
  bool parse_bound();
  bool parse_types(Section s);
  bool parse_sos();
  bool parse_sos_members(SosSet* set);

  // ---- pieces
  bool parse_expression(ExprMode mode, Expr* e);
  bool add_term(ExprMode mode, const Token& v, double coef, Expr* e);
  bool variable(const Token& v, int* j);
  unsigned label_length();
  bool take_label(std::string_view* label);
  // after is the token to quote in the message, or null. same_line forbids a line break before the
  // value, rhs selects the advice to move variables to the left when a name is found, and at
  // receives the value's token for later errors.
  bool parse_value(const Token* after, bool same_line, bool rhs, double* v, Token* at);
  bool one_sided(char sense, double rhs, const Token& at, double* lo, double* up);
  bool end_of_statement();
  bool end_of_bound();
  bool senses_agree(const Token& sense1, const Token& sense2, const char* form);
  unsigned indicator_head();
  unsigned sos_header(const Token** type);
  bool commit_row(Section s, const Token& first, const Expr& e, double lo, double up);
  void clear_row();
  void note_label();
  bool set_lower(int j, double v, const Token& at);
  bool set_upper(int j, double v, const Token& at);

  Lexer lexer_;
  // The state, the diagnostics and the model belong to the caller and must outlive the parser.
  ReadState& st_;
  Diagnostics& diag_;
  Model* m_;
  // Slots are reused as parsing goes on, so a token needed after an expression of unknown length
  // has to be copied out first.
  Token ring_[kRing];
  unsigned head_ = 0, count_ = 0;
  std::size_t last_line_ = 1;

  // context() turns this into the place named in an error message, so run() sets it before it
  // calls the section's parser.
  Section section_ = Section::Objective;
  std::string_view label_;   // label of the statement being read, if any
  long long statement_ = 0;  // 1-based count of constraint-type statements
  std::string sos_name_;

  // The row being assembled. A short row finds a repeated variable by a scan
  // of its few terms, which touches no per-column memory; a longer one
  // switches to slot_[j], column j's place in row_cols_ or -1, so that
  // summing stays O(1) per term.
  static constexpr std::size_t kScanTerms = 16;
  // Parallel to row_vals_. Each column occurs once, in order of first appearance in the row;
  // clear_row() must run before the next statement, or these terms would carry over into it.
  std::vector<int> row_cols_;
  std::vector<double> row_vals_;
  // Between rows each entry is -1. clear_row() restores that, and the first lookup of a column in
  // a long row depends on it.
  std::vector<int> slot_;  // grown to the column count when first used
  bool slotted_ = false;   // the current row uses slot_
  std::vector<int> sos_mark_;  // per column: index of the last set that listed it
};

// ---------------------------------------------------------------- diagnostics

std::string Parser::found(const Token& t, bool same_line) const {
  if (t.kind == TokenKind::EndOfFile) return "end of file";
  // Where the statement had to go on in the same line, the first token of the next line is not
  // what went wrong, so the message names the end of the line instead.
  if (same_line && t.line_start) return "end of line";
  return quote(t.view());
}

std::string Parser::hint(const Token& t) const {
  if (t.kind == TokenKind::Infinity) return "; 'inf' and 'infinity' are reserved words, not names";
  if (t.kind != TokenKind::Name || !t.line_start) return "";
  if (const HeaderWord* h = header_word(t)) {
    // header_at() turned this word down because its partner is not beside it, as when 'subject'
    // ends a line and 'to' starts the next.
    if (h->second) return std::string("; the words of '") + section_title(h->section) + "' must stand on one line";
    // Reached, for example, when 'x +' is followed by a line 'bound <= 3': the expression stops at
    // the header word, and this says why bound was not read as a variable.
    return "; " + quote(t.view()) + " at the start of a line begins the " +
           (h->section == Section::Objective ? std::string("objective") : section_title(h->section)) +
           " section, so a variable of that name cannot start a line";
  }
  char w[kMaxFolded + 1];
  if (fold(t.view(), w))
    for (const char* f : kForeignWords)
      if (std::strcmp(w, f) == 0) return "; " + quote(t.view()) + " is not a section header of the LP format";
  return "";
}

std::string Parser::statement_name() const {
  // The count runs on through Subject To, Lazy Constraints and User Cuts and includes labelled
  // statements. An unlabelled statement that comes third is c3 even when the first two have
  // labels.
  return label_.empty() ? "c" + std::to_string(statement_) : std::string(label_);
}

std::string Parser::context() const {
  // Each text begins with a blank, because callers append it directly to their message.
  switch (section_) {
    case Section::Objective: return " in the objective";
    case Section::Constraints: case Section::Lazy: case Section::Cuts:
      return " in constraint " + quote(statement_name());
    case Section::Sos: return sos_name_.empty() ? " in the SOS section" : " in SOS " + quote(sos_name_);
    default: return std::string(" in the ") + section_title(section_) + " section";
  }
}

// An Error token replaces the caller's text by the lexer's message, since what the grammar wanted
// at that place says little about a lexical fault. Callers return the result as their own.
bool Parser::fail(const Token& t, const std::string& text) {
  if (t.kind == TokenKind::Error) {
    std::string s = lexer_.error();
    if (t.length > 1) s += ", found " + quote(t.view());
    return diag_.error(t.line, t.column, s);
  }
  return diag_.error(t.line, t.column, text);
}

// The common wording for syntax errors: what was wanted, in which place, what stood there, and a
// hint where one applies. Messages that do not fit this pattern go to fail() directly.
bool Parser::expected(const Token& t, const std::string& what, bool same_line) {
  return fail(t, "expected " + what + context() + ", found " + found(t, same_line) + hint(t));
}

// ---------------------------------------------------------------- headers

// header := word | word word | "semi" "-" "continuous"     (not followed by ":")
bool Parser::header_at(Header* h) {
  const Token& t = peek(0);
  if (t.kind != TokenKind::Name || !t.line_start) return false;
  if (peek(1).kind == TokenKind::Colon && !peek(1).line_start) return false;  // a label, checked first as most common
  const HeaderWord* w = header_word(t);
  if (!w) return false;
  unsigned n = 1;
  if (w->second) {
    const Token& b = peek(1);
    // Without its second word on the line the first is an ordinary name, so an expression may
    // start with 'user + x'.
    if (b.line_start || !is_word(b, w->second)) return false;
    n = 2;
  } else if (w->section == Section::Semi && is_word(t, "semi")) {
    const Token& minus = peek(1);
    const Token& rest = peek(2);
    // If '- continuous' does not follow on the line, n stays 1 and the word semi alone is the
    // header.
    if (minus.kind == TokenKind::Minus && !minus.line_start && !rest.line_start && is_word(rest, "continuous"))
      n = 3;
  }
  // The colon test above looked one token ahead; this one covers the longer forms, so 'subject
  // to:' is no header either.
  const Token& after = peek(n);
  if (after.kind == TokenKind::Colon && !after.line_start) return false;  // a label
  h->section = w->section;
  h->maximize = w->maximize;
  h->tokens = n;
  return true;
}

// file := { blank | comment } section { section }
bool Parser::run() {
  Header h;
  // Establishes what the loop relies on: at the start of each pass a header stands at peek(0).
  if (!header_at(&h)) return expected(peek(0), "a section header such as 'Minimize'");
  bool seen_any = false, seen_objective = false, seen_constraints = false;
  int max_place = 0;
  for (;;) {
    // The result can be ignored, because either the test above or the section parser that just
    // finished has made sure of a header. The call fills h for this pass.
    header_at(&h);
    Token head = peek(0);
    for (unsigned i = 0; i < h.tokens; ++i) take();
    if (h.section == Section::Objective) {
      // Tested before the rule on position, so that a repeated objective gets its own message.
      if (seen_objective) return fail(head, "a second objective section; multiple objectives are not supported");
      if (seen_any) return fail(head, "the objective section must be the first section");
      seen_objective = true;
      m_->sense = h.maximize ? ObjectiveSense::Maximize : ObjectiveSense::Minimize;
    } else if (!seen_any) {
      diag_.warning(head.line, "no objective section; the objective is to minimize 0");
    }
    int place = section_place(h.section);
    // max_place does not fall, so after General (4) a Bounds section (3) and a Subject To section
    // (2) behind it are each reported.
    if (place < max_place)
      diag_.warning(head.line, std::string("section '") + section_title(h.section) + "' is out of the usual order");
    max_place = std::max(max_place, place);
    seen_any = true;
    section_ = h.section;
    label_ = {};

    bool ok = true;
    switch (h.section) {
      case Section::Objective: ok = parse_objective(); break;
      case Section::Constraints: case Section::Lazy: case Section::Cuts:
        seen_constraints = true;
        ok = parse_constraints(h.section);
        break;
      case Section::Bounds: ok = parse_bounds(); break;
      case Section::General: case Section::Binary: case Section::Semi: ok = parse_types(h.section); break;
      case Section::Sos: ok = parse_sos(); break;
      case Section::End: break;
    }
    if (!ok) return false;
    // End finishes the read even if text follows. That text is not parsed, and one warning covers
    // all of it.
    if (h.section == Section::End) {
      const Token& rest = peek(0);
      if (rest.kind != TokenKind::EndOfFile) diag_.warning(rest.line, "text after End is ignored");
      break;
    }
    // A section parser that succeeded has stopped at a header or at the end of the file; if it is
    // not the end, the loop goes on with that header.
    if (peek(0).kind == TokenKind::EndOfFile) {
      diag_.warning(last_line_, "missing End (the file may be truncated)");
      break;
    }
  }
  // Lazy Constraints and User Cuts set seen_constraints as well, so a file with one of them gets
  // no such warning.
  if (!seen_constraints) diag_.warning(last_line_, "no constraint section ('Subject To'); the model has no rows");
  return true;
}

// ---------------------------------------------------------------- pieces

bool Parser::variable(const Token& v, int* j) {
  // An unknown name becomes a new column in whatever section it first appears, so a bound or a
  // type list can create one. The hash comes from the lexer, which saves a second pass over the
  // bytes.
  if (v.kind != TokenKind::Name) return expected(v, "a variable name");
  // Names such as E0 or e9 are accepted: files of other tools use them, and
  // the lexer never glues "3 e9" into one number.
  std::string_view s = v.view();
  // Column numbers are int, and the check stands before add_column() so that none past the range
  // is handed out: with 2147483647 columns the last number is 2147483646.
  if (st_.columns.size() == INT_MAX) return fail(v, "more than 2147483647 variables");
  *j = st_.add_column(s, v.hash);
  return true;
}

bool Parser::add_term(ExprMode mode, const Token& v, double coef, Expr* e) {
  int j;
  if (!variable(v, &j)) return false;
  ++e->terms;
  std::size_t k = static_cast<std::size_t>(j);
  if (mode == ExprMode::Objective) {
    // Repeated variables sum up: '2 x + 3 x' leaves 5. The row buffer is not touched, so the
    // objective needs no clear_row().
    st_.objective[k] += coef;
  } else if (!slotted_) {
    // A repeated column adds to its first entry: 'x + y + 2 x' leaves x with 3 and y with 1, in
    // that order.
    std::size_t n = row_cols_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (row_cols_[i] == j) {
        row_vals_[i] += coef;
        return true;
      }
    row_cols_.push_back(j);
    row_vals_.push_back(coef);
    // The sixteenth distinct column (n is 15) switches the row to slot_. The places of all sixteen
    // must be entered now, or a repetition of one of them would be stored as a second entry.
    if (n + 1 == kScanTerms) {
      slot_.resize(static_cast<std::size_t>(st_.columns.size()), -1);
      for (std::size_t i = 0; i <= n; ++i) slot_[static_cast<std::size_t>(row_cols_[i])] = static_cast<int>(i);
      slotted_ = true;
    }
  } else {
    // The column may be newer than the last resize. Added entries start at -1, which means not in
    // this row.
    if (k >= slot_.size()) slot_.resize(static_cast<std::size_t>(st_.columns.size()), -1);
    if (slot_[k] < 0) {
      slot_[k] = static_cast<int>(row_cols_.size());
      row_cols_.push_back(j);
      row_vals_.push_back(coef);
    } else {
      row_vals_[static_cast<std::size_t>(slot_[k])] += coef;
    }
  }
  return true;
}

// Labels of model rows stay with the row's name; the others are listed here,
// and the end of the read looks for repetitions among all of them.
void Parser::note_label() {
  // A statement without a label is skipped, so default names such as c3 are not listed.
  if (!label_.empty()) st_.labels.push_back({label_.data(), label_key(label_)});
}

void Parser::clear_row() {
  // Resets the entries of this row's columns rather than all of slot_, so the cost follows the
  // length of the row. It has to happen while row_cols_ still holds them.
  if (slotted_)
    for (int j : row_cols_) slot_[static_cast<std::size_t>(j)] = -1;
  slotted_ = false;
  row_cols_.clear();
  row_vals_.clear();
}

// expression := [ signs ] term { signs term }
// signs      := ( "+" | "-" ) { "+" | "-" }
// term       := number [ "*" ] name | name | number
bool Parser::parse_expression(ExprMode mode, Expr* e) {
  // Each pass reads one term with its signs. The method returns true at the first token that
  // cannot go on with the expression, and the caller judges whether that token fits there. The
  // sign is optional in the first pass, and an empty expression is accepted: it leaves e->terms at
  // 0.
  for (bool first = true;; first = false) {
    double sign = 1.0;
    bool signed_term = false;
    const Token* sign_token = nullptr;  // the last sign; its ring slot outlives this term
    // Signs multiply: '- - x' counts as + x, and '- + - - x' as - x.
    while (is_sign(peek(0).kind)) {
      if (peek(0).kind == TokenKind::Minus) sign = -sign;
      sign_token = &take();
      signed_term = true;
    }
    const Token& t = peek(0);
    if (!first && !signed_term) {
      if (t.kind == TokenKind::Name || t.kind == TokenKind::Number || t.kind == TokenKind::Infinity) {
        Header h;
        // A name at the start of a line may open the next section or a labelled statement, and
        // then this expression is complete. Any other operand here lacks its sign, as in 'x y'.
        if (t.kind == TokenKind::Name && t.line_start && (header_at(&h) || label_follows())) return true;
        return expected(t, "'+' or '-' between terms");
      }
      if (is_quadratic(t.kind)) return fail(t, kQuadratic);
      return true;
    }
    if (t.kind == TokenKind::Number) {
      // number may stay a reference, because at most the star and the variable are taken before
      // its last use.
      const Token& number = take();
      bool star = peek(0).kind == TokenKind::Star;
      if (star) take();
      const Token& v = peek(0);
      Header h;
      // Without a star, the number is a coefficient if a name follows, even across a line end,
      // unless that name opens a section or a labelled statement. After 'x + 3' a line 'y <= 1'
      // makes 3 the coefficient of y, while a line 'c2: y <= 1' makes it a constant.
      bool coefficient =
          star || (v.kind == TokenKind::Name && !(v.line_start && (header_at(&h) || label_follows())));
      // Values from 1e20 up mean infinity in the model, so they cannot serve as a coefficient or a
      // constant.
      if (number.number >= kInfinity) return fail(number, "number out of range: " + quote(number.view()));
      if (coefficient) {
        if (v.kind != TokenKind::Name) return expected(v, "a variable name after '*'");
        const Token& name = take();
        if (!add_term(mode, name, sign * number.number, e)) return false;
      } else {
        if (mode == ExprMode::Conclusion)
          return fail(number, "constant terms are not allowed in the conclusion of an indicator constraint");
        // Constants are summed, but an error about them points at the first, so that token is the
        // one kept.
        if (!e->has_constant) e->constant_token = number;
        e->has_constant = true;
        e->constant += sign * number.number;
      }
    } else if (t.kind == TokenKind::Name) {
      Header h;
      if (t.line_start && (header_at(&h) || label_follows())) {
        // A sign was left without a term, as when 'x +' is followed by a header or a label on the
        // next line.
        if (signed_term) return expected(t, "a term after " + quote(sign_token->view()));
        return true;
      }
      const Token& name = take();
      if (!add_term(mode, name, sign, e)) return false;
    } else if (t.kind == TokenKind::Infinity) {
      return fail(t, "infinity is not allowed as a coefficient or constant" + context());
    } else if (is_quadratic(t.kind)) {
      return fail(t, kQuadratic);
    } else {
      if (signed_term) return expected(t, "a term after " + quote(sign_token->view()));
      return true;
    }
  }
}

// label := name ":"        (on one line; a label may begin with digits)
unsigned Parser::label_length() {
  // Counts the tokens of a label with its colon, or gives 0, and takes none of them.
  const Token& a = peek(0);
  // 'inf:' counts as a label here so that take_label() can refuse it with a message of its own.
  if (a.kind == TokenKind::Name || a.kind == TokenKind::Infinity) {
    const Token& b = peek(1);
    return b.kind == TokenKind::Colon && !b.line_start ? 2 : 0;
  }
  if (a.kind == TokenKind::Number) {
    const Token& b = peek(1);
    if (b.kind == TokenKind::Colon && !b.line_start) return 2;
    // The lexer splits '1a:' into a number, a name and a colon. Number and name form one label
    // when they touch in the text; '1 a:' with a blank between is no label.
    if (b.kind == TokenKind::Name && b.text == a.end()) {
      const Token& c = peek(2);
      if (c.kind == TokenKind::Colon && !c.line_start) return 3;
    }
  }
  return 0;
}

bool Parser::take_label(std::string_view* label) {
  unsigned n = label_length();
  // A missing label is no error. *label keeps its value, so callers pass an empty view and test it
  // afterwards.
  if (n == 0) return true;
  // The label runs from the start of the first token to the end of the last, which for '1a:' are
  // two tokens side by side in the buffer, so both ends have to be kept.
  Token a = take();
  Token last = a;
  if (n == 3) last = take();
  take();  // the colon
  if (a.kind == TokenKind::Infinity) return fail(a, "'inf' and 'infinity' are reserved words and cannot be labels");
  *label = std::string_view(a.text, static_cast<std::size_t>(last.end() - a.text));
  // The lexer limits the length of a name, but a number joined to a name reaches this point as two
  // tokens and can be longer together.
  if (label->size() > kMaxNameLength) return fail(a, "name longer than 255 bytes, found " + quote(*label));
  if (a.kind == TokenKind::Number) diag_.warning(a.line, "label " + quote(*label) + " begins with a digit");
  return true;
}

// value := [ "+" | "-" ] ( number | "inf" | "infinity" )
bool Parser::parse_value(const Token* after, bool same_line, bool rhs, double* v, Token* at) {
  auto what = [after] { return after ? "a number after " + quote(after->view()) : std::string("a number"); };
  double sign = 1.0;
  if (same_line && peek(0).line_start) return expected(peek(0), what(), true);
  bool signed_value = false;
  if (is_sign(peek(0).kind)) {
    if (peek(0).kind == TokenKind::Minus) sign = -1.0;
    take();
    signed_value = true;
  }
  const Token& t = peek(0);
  // A sign and its number must share a line even where the value may start a new one: '<=' with
  // '-4' on the next line is accepted, '<= -' with '4' on the next line is not.
  if ((same_line || signed_value) && t.line_start) return expected(t, what(), true);
  if (t.kind == TokenKind::Number || t.kind == TokenKind::Infinity) {
    *at = take();
    *v = sign * clamp_infinite(at->number);
    return true;
  }
  if (rhs && t.kind == TokenKind::Name)
    return fail(t, "variables are not allowed on the right-hand side; move them to the left" + context() +
                       ", found " + quote(t.view()));
  return expected(t, what());
}

// Row limits of "expression sense rhs"; the infinite right-hand sides that
// no point can satisfy are errors.
bool Parser::one_sided(char sense, double rhs, const Token& at, double* lo, double* up) {
  if (sense == 'L') {
    // An infinite value in the other direction passes: '<= inf' gives a row without a finite side,
    // for which the callers issue a warning.
    if (rhs <= -kInfinity) return fail(at, "'<= -inf' cannot be satisfied" + context());
    *lo = -kInfinity;
    *up = rhs;
  } else if (sense == 'G') {
    if (rhs >= kInfinity) return fail(at, "'>= +inf' cannot be satisfied" + context());
    *lo = rhs;
    *up = kInfinity;
  } else {
    if (rhs >= kInfinity || rhs <= -kInfinity) return fail(at, "a right-hand side of '= inf' cannot be satisfied" + context());
    *lo = *up = rhs;
  }
  return true;
}

bool Parser::end_of_statement() {
  const Token& t = peek(0);
  // Called once the right-hand side is read: the next token must start a line or be the end of the
  // file. The tests below just choose the most helpful message.
  if (t.kind == TokenKind::EndOfFile || t.line_start) return true;
  if (t.kind == TokenKind::Name) {
    // The colon tells 'x <= 3 c2: y >= 1', a second statement on the line, from 'x <= 3 y', a
    // variable on the right-hand side.
    if (peek(1).kind == TokenKind::Colon) return fail(t, "a constraint must start on a new line, found " + quote(t.view()));
    return fail(t, "variables are not allowed on the right-hand side; move them to the left" + context() +
                       ", found " + quote(t.view()));
  }
  if (t.kind == TokenKind::Colon && peek(1).kind == TokenKind::Colon)
    return fail(t, "'::' is only valid in the SOS section");
  return fail(t, "a constraint must start on a new line; expected the end of the line after the right-hand side" +
                     context() + ", found " + found(t, false));
}

// Stores the row gathered in row_cols_ and row_vals_ and then empties that buffer. Rows of Subject
// To go to the row-wise arrays of st_, the others straight to the lists in m_. first supplies the
// line for warnings and errors.
bool Parser::commit_row(Section s, const Token& first, const Expr& e, double lo, double up) {
  if (e.terms == 0) diag_.warning(first.line, "constraint " + quote(statement_name()) + " has no variables");
  if (lo <= -kInfinity && up >= kInfinity)
    diag_.warning(first.line, "constraint " + quote(statement_name()) + " is free (it has no finite side)");
  if (s == Section::Constraints) {
    if (st_.row_lower.size() >= static_cast<std::size_t>(INT_MAX)) return fail(first, "more than 2147483647 constraints");
    const std::size_t n = row_cols_.size();
    int* columns = st_.entry_column.room(n);
    double* values = st_.entry_value.room(n);
    std::size_t kept = 0;
    for (std::size_t k = 0; k < n; ++k) {
      // Written without a branch: each entry is stored at kept, which moves on if the coefficient
      // is not zero, so the next entry overwrites a cancelled one. Coefficients 2, 0, 5 leave 2
      // and 5 with kept at 2. Room for n entries covers the case that all of them stay.
      columns[kept] = row_cols_[k];
      values[kept] = row_vals_[k];
      kept += row_vals_[k] != 0.0;
    }
    st_.entry_column.appended(kept);
    st_.entry_value.appended(kept);
    // Row starts are int, so the total must be checked before the cast in the next step.
    if (st_.entry_column.size() > static_cast<std::size_t>(INT_MAX)) return fail(first, "more than 2147483647 nonzeros");
    st_.row_start.push_back(static_cast<int>(st_.entry_column.size()));
    // A null pointer marks a row without a label, and the second field then holds the statement
    // number instead of a label key.
    st_.row_names.push_back(label_.empty() ? RowName{nullptr, static_cast<std::uint64_t>(statement_)}
                                           : RowName{label_.data(), label_key(label_)});
    st_.row_lower.push_back(lo);
    st_.row_upper.push_back(up);
  } else {
    note_label();
    RowList& list = s == Section::Lazy ? m_->lazy : m_->cuts;
    for (std::size_t k = 0; k < row_cols_.size(); ++k) {
      if (row_vals_[k] == 0.0) continue;
      list.index.push_back(row_cols_[k]);
      list.value.push_back(row_vals_[k]);
    }
    if (list.index.size() > static_cast<std::size_t>(INT_MAX)) return fail(first, "more than 2147483647 nonzeros");
    // The end of this row is the start of the next. Together with the initial 0 this keeps start
    // at size() + 1 entries, also for a row whose coefficients all cancelled.
    list.start.push_back(static_cast<int>(list.index.size()));
    list.names.push_back(statement_name());
    list.lower.push_back(lo);
    list.upper.push_back(up);
  }
  clear_row();
  return true;
}

// ---------------------------------------------------------------- objective

// objective := objective-header [ label ":" ] [ expression ]
bool Parser::parse_objective() {
  std::string_view label;
  if (!take_label(&label)) return false;
  // Without a label the model keeps its preset name, 'obj'.
  if (!label.empty()) m_->objective_name = std::string(label);
  Expr e;
  if (!parse_expression(ExprMode::Objective, &e)) return false;
  m_->objective_offset += e.constant;
  // parse_expression() stops without complaint at a token it cannot use, but after the objective
  // nothing except a header or the end of the file is right. The tests below pick the message; a
  // comparison or a label suggests a missing Subject To line.
  if (at_section_end()) return true;
  const Token& t = peek(0);
  if (is_sense(t.kind) || t.kind == TokenKind::Arrow || t.kind == TokenKind::Colon || label_follows())
    return fail(t, "a comparison or a label cannot stand in the objective, found " + found(t, false) +
                       "; is a 'Subject To' line missing?");
  return expected(t, "'+' or '-' between terms");
}

// ---------------------------------------------------------------- constraints

// constraint-section := { constraint }
bool Parser::parse_constraints(Section s) {
  // A statement that succeeds has taken at least a sense and a value, so each pass moves forward.
  while (!at_section_end())
    if (!parse_constraint(s)) return false;
  return true;
}

// indicator-head := name "=" [ sign ] number arrow      (all on one line)
// arrow          := "->" | "<" "->" | "<" "-"            (the last two unbroken)
unsigned Parser::indicator_head() {
  // Returns the number of tokens in a head, or 0, and takes nothing: 'b = 1 ->' gives 4 and 'b =
  // -0 <->' gives 6. A plain row 'x = 1' has no arrow and gives 0, so the test can be made on each
  // statement.
  if (peek(0).kind != TokenKind::Name) return 0;
  const Token& eq = peek(1);
  if (eq.kind != TokenKind::Equal || eq.line_start) return 0;
  unsigned k = 2;
  if (is_sign(peek(k).kind) && !peek(k).line_start) ++k;
  const Token& number = peek(k);
  if (number.kind != TokenKind::Number || number.line_start) return 0;
  const Token& a = peek(k + 1);
  if (a.line_start) return 0;
  if (a.kind == TokenKind::Arrow) return k + 2;
  if (a.kind == TokenKind::Less) {
    const Token& b = peek(k + 2);
    // '<->' arrives as Less and Arrow, '<-' as Less and Minus. They must touch in the text; with a
    // gap they are a comparison and a separate token, and this is no head.
    if (b.text == a.end() && (b.kind == TokenKind::Arrow || b.kind == TokenKind::Minus)) return k + 3;
  }
  return 0;
}

// constraint := [ label ":" ] expression sense rhs                    C1
//             | [ label ":" ] lhs sense expression [ sense rhs ]      C2, C3
//             | [ label ":" ] indicator-head expression sense rhs     C4
bool Parser::parse_constraint(Section s) {
  // Counted before anything can fail, so that error messages already name this statement.
  ++statement_;
  label_ = {};
  // A copy, because a long row reuses the ring slot before the warnings at its end need the line.
  Token first = peek(0);
  if (!take_label(&label_)) return false;
  if (!label_.empty()) {
    if (at_section_end()) return fail(peek(0), "constraint " + quote(label_) + " has no body, found " + found(peek(0), false));
    if (peek(0).kind == TokenKind::Colon) return fail(peek(0), "'::' is only valid in the SOS section");
  }
  if (unsigned head = indicator_head()) return parse_indicator(s, head, first);

  // Tells '-3 <= x + y' from '-3 x <= 4' before a token is taken: a number with a sense right
  // behind it opens a form with a left-hand value. Up to three signs are looked past, but
  // parse_value() accepts one and reports a second as an error.
  unsigned signs = 0;
  while (signs < 3 && is_sign(peek(signs).kind)) ++signs;
  const Token& lead = peek(signs);
  bool lhs_form = (lead.kind == TokenKind::Number || lead.kind == TokenKind::Infinity) && is_sense(peek(signs + 1).kind);

  double lo = 0, up = 0;
  Expr e;
  if (!lhs_form) {
    if (!parse_expression(ExprMode::Row, &e)) return false;
    const Token& t = peek(0);
    if (!is_sense(t.kind)) {
      if (t.kind == TokenKind::Colon && t.line_start) return fail(t, "a label and its colon must be on the same line");
      if (t.kind == TokenKind::Colon && peek(1).kind == TokenKind::Colon) return fail(t, "'::' is only valid in the SOS section");
      return expected(t, "'<=', '>=' or '='");
    }
    Token sense = take();
    double rhs;
    Token at;
    if (!parse_value(&sense, false, true, &rhs, &at)) return false;
    // Tested before end_of_statement(), which would merely ask for a new line and not show how a
    // range is written.
    if (is_sense(peek(0).kind) && !peek(0).line_start)
      return fail(peek(0), "a ranged constraint is written 'lhs <= expression <= rhs'" + context());
    if (!end_of_statement()) return false;
    // Moves the constant to the right: 'x + 3 <= 10' becomes x <= 7. An infinite side stays as it
    // is, and the result is clamped because the subtraction may carry it past 1e20.
    if (rhs > -kInfinity && rhs < kInfinity) rhs = clamp_infinite(rhs - e.constant);
    if (!one_sided(sense_char(sense.kind), rhs, at, &lo, &up)) return false;
    return commit_row(s, first, e, lo, up);
  }

  double lhs;
  Token lhs_at;
  if (!parse_value(nullptr, false, false, &lhs, &lhs_at)) return false;
  // The look-ahead for lhs_form has already made sure that a sense follows the value.
  Token sense1 = take();
  if (!parse_expression(ExprMode::Row, &e)) return false;
  if (!is_sense(peek(0).kind)) {
    // C2: "lhs sense expression" is "expression reversed-sense lhs".
    if (!end_of_statement()) return false;
    // '5 >= x + 2' is read as x + 2 <= 5, and moving the constant makes it x <= 3.
    char sense = sense_char(sense1.kind);
    sense = sense == 'L' ? 'G' : sense == 'G' ? 'L' : 'E';
    if (lhs > -kInfinity && lhs < kInfinity) lhs = clamp_infinite(lhs - e.constant);
    if (!one_sided(sense, lhs, lhs_at, &lo, &up)) return false;
    return commit_row(s, first, e, lo, up);
  }
  // C3: a ranged row.
  Token sense2 = take();
  double rhs;
  Token rhs_at;
  if (!parse_value(&sense2, false, true, &rhs, &rhs_at)) return false;
  if (!senses_agree(sense1, sense2, "ranged constraint")) return false;
  // Not until the second sense is it known that the row has two sides; in the one-sided forms
  // above a constant is moved across instead of refused.
  if (e.has_constant) return fail(e.constant_token, "constant terms are not allowed in a ranged constraint" + context());
  if (!end_of_statement()) return false;
  // The tokens are swapped along with the values, so that an error points at the side it speaks
  // of. '8 >= x >= 2' starts with lo 8 and up 2 and ends with lo 2 and up 8.
  const Token* lo_at = &lhs_at;
  const Token* up_at = &rhs_at;
  lo = lhs;
  up = rhs;
  if (sense1.kind == TokenKind::Greater) {
    std::swap(lo, up);
    std::swap(lo_at, up_at);
  }
  if (lo >= kInfinity) return fail(*lo_at, "the lower side of a ranged constraint cannot be +inf" + context());
  if (up <= -kInfinity) return fail(*up_at, "the upper side of a ranged constraint cannot be -inf" + context());
  // Crossed limits do not stop the read; the row is stored as given. Equal limits draw no warning.
  if (lo > up)
    diag_.warning(first.line, "constraint " + quote(statement_name()) + " has lower limit " + format_number(lo) +
                                  " above upper limit " + format_number(up) + "; the model is infeasible");
  return commit_row(s, first, e, lo, up);
}

// indicator := [ label ":" ] name "=" value arrow expression sense rhs
bool Parser::parse_indicator(Section s, unsigned head, const Token& first) {
  if (s != Section::Constraints)
    return fail(peek(0), std::string("indicator constraints are allowed only in 'Subject To', not in '") +
                             section_title(s) + "'");
  // indicator_head() has checked the kinds of the head's tokens, so they are taken here without
  // further tests.
  Token var = take();
  take();  // =
  double sign = 1.0;
  if (is_sign(peek(0).kind)) {
    if (peek(0).kind == TokenKind::Minus) sign = -1.0;
    take();
  }
  Token number = take();
  double value = sign * number.number;
  Token arrow = take();
  IndicatorKind kind = IndicatorKind::Implies;
  // After Less one more token belongs to the arrow and decides the kind: Arrow for '<->', Minus
  // for '<-'. A plain '->' is complete by itself.
  if (arrow.kind == TokenKind::Less) kind = take().kind == TokenKind::Arrow ? IndicatorKind::Equivalent : IndicatorKind::ImpliedBy;
  (void)head;
  // '-0' passes because -0.0 equals 0.0; 0.5 and -1 are refused.
  if (value != 0.0 && value != 1.0)
    return fail(number, "the value of indicator variable " + quote(var.view()) + " must be 0 or 1" + context() +
                            ", found " + quote(number.view()));
  int j;
  // Looked up before the conclusion is read, so that columns are numbered in the order of the
  // text.
  if (!variable(var, &j)) return false;
  st_.flags[static_cast<std::size_t>(j)] |= kIndicator;

  Expr e;
  // This mode refuses constants, so rhs can be stored without the shift that parse_constraint()
  // makes.
  if (!parse_expression(ExprMode::Conclusion, &e)) return false;
  const Token& t = peek(0);
  if (!is_sense(t.kind)) return expected(t, "'<=', '>=' or '='");
  Token sense = take();
  double rhs;
  Token at;
  if (!parse_value(&sense, false, true, &rhs, &at)) return false;
  if (is_sense(peek(0).kind) && !peek(0).line_start)
    return fail(peek(0), "a ranged row cannot be the conclusion of an indicator" + context());
  if (!end_of_statement()) return false;
  double lo, up;
  char c = sense_char(sense.kind);
  // Called for its checks and for the warning about a free row below; the indicator itself keeps
  // sense and rhs, not lo and up.
  if (!one_sided(c, rhs, at, &lo, &up)) return false;

  Indicator ind;
  ind.name = statement_name();
  ind.column = j;
  ind.active_value = value == 1.0 ? 1 : 0;
  ind.kind = kind;
  // Coefficients that cancelled to zero are dropped, as in commit_row().
  for (std::size_t k = 0; k < row_cols_.size(); ++k) {
    if (row_vals_[k] == 0.0) continue;
    ind.index.push_back(row_cols_[k]);
    ind.value.push_back(row_vals_[k]);
  }
  ind.sense = c;
  ind.rhs = rhs;
  note_label();
  if (e.terms == 0) diag_.warning(first.line, "constraint " + quote(ind.name) + " has no variables");
  if (lo <= -kInfinity && up >= kInfinity) diag_.warning(first.line, "constraint " + quote(ind.name) + " is free (it has no finite side)");
  m_->indicators.push_back(std::move(ind));
  // The loop above copied the buffer, so it must be emptied here before the next statement.
  clear_row();
  return true;
}

// ---------------------------------------------------------------- bounds

// bounds-section := { bound }
bool Parser::parse_bounds() {
  while (!at_section_end())
    if (!parse_bound()) return false;
  return true;
}

bool Parser::set_lower(int j, double v, const Token& at) {
  // -inf is accepted and takes the lower bound away. A later bound on the same variable replaces
  // an earlier one.
  if (v >= kInfinity) return fail(at, "a lower bound cannot be +inf" + context());
  st_.lower[static_cast<std::size_t>(j)] = v;
  // Records that the file gave this bound, which the stored value alone cannot show.
  st_.flags[static_cast<std::size_t>(j)] |= kLowerGiven;
  return true;
}

bool Parser::set_upper(int j, double v, const Token& at) {
  // The mirror of set_lower(): +inf takes the bound away. The two bounds are not compared here,
  // and either may still change further down the section.
  if (v <= -kInfinity) return fail(at, "an upper bound cannot be -inf" + context());
  st_.upper[static_cast<std::size_t>(j)] = v;
  st_.flags[static_cast<std::size_t>(j)] |= kUpperGiven;
  return true;
}

// The two senses of a ranged row or a two-sided bound: neither is '=', and
// both point the same way.
bool Parser::senses_agree(const Token& sense1, const Token& sense2, const char* form) {
  // The error points at the '=' itself or, for opposite directions, at the second sense: '1 <= x
  // >= 5' fails at '>='.
  if (sense1.kind == TokenKind::Equal || sense2.kind == TokenKind::Equal)
    return fail(sense1.kind == TokenKind::Equal ? sense1 : sense2,
                std::string("a ") + form + " cannot use '='" + context());
  if (sense1.kind != sense2.kind)
    return fail(sense2, std::string("a ") + form + " needs two senses of the same direction" + context());
  return true;
}

bool Parser::end_of_bound() {
  const Token& t = peek(0);
  if (t.kind == TokenKind::EndOfFile || t.line_start) return true;
  return fail(t, "each bound must be on its own line, found " + found(t, false));
}

// bound := name sense value | name "free"
//        | value sense name [ sense value ]               (each on one line)
bool Parser::parse_bound() {
  const Token first = peek(0);
  constexpr const char* kOneVariable =
      "a bound has exactly one variable and no coefficient; a constraint such as 'x + y <= 3' belongs in 'Subject To'";
  if (first.kind == TokenKind::Name) {
    if (label_follows()) return fail(first, "labels are not allowed in the Bounds section, found " + quote(first.view()));
    // Applies when another name follows on the line, so a variable called free can still have a
    // bound, as in 'free <= 3'.
    if (is_word(first, "free") && peek(1).kind == TokenKind::Name && !peek(1).line_start)
      return fail(first, "'free' must follow the variable name, as in 'x free'");
    Token var = take();
    const Token& t = peek(0);
    if (t.kind == TokenKind::EndOfFile || t.line_start)
      return expected(t, "'<=', '>=', '=' or 'free' after " + quote(var.view()), true);
    int j;
    if (is_word(t, "free")) {
      take();
      if (!variable(var, &j)) return false;
      st_.lower[static_cast<std::size_t>(j)] = -kInfinity;
      st_.upper[static_cast<std::size_t>(j)] = kInfinity;
      st_.flags[static_cast<std::size_t>(j)] |= kLowerGiven | kUpperGiven;
      return end_of_bound();
    }
    if (is_sign(t.kind) || t.kind == TokenKind::Name || t.kind == TokenKind::Number) return fail(t, kOneVariable);
    if (!is_sense(t.kind)) return expected(t, "'<=', '>=', '=' or 'free' after " + quote(var.view()));
    Token sense = take();
    double v;
    Token at;
    if (!parse_value(&sense, true, false, &v, &at)) return false;
    if (!variable(var, &j)) return false;
    // With the variable on the left, 'x <= 4' sets the upper bound and 'x >= 4' the lower. For '='
    // infinite values are refused first, since set_lower() or set_upper() would complain about one
    // side alone.
    bool ok = sense.kind == TokenKind::Less      ? set_upper(j, v, at)
              : sense.kind == TokenKind::Greater ? set_lower(j, v, at)
              : (v >= kInfinity || v <= -kInfinity)
                  ? fail(at, "a variable cannot be fixed at an infinite value" + context())
                  : (set_lower(j, v, at) && set_upper(j, v, at));
    if (!ok) return false;
    if (is_sense(peek(0).kind) && !peek(0).line_start)
      return fail(peek(0), "a two-sided bound is written 'l <= x <= u'");
    return end_of_bound();
  }
  if (!(first.kind == TokenKind::Number || first.kind == TokenKind::Infinity || is_sign(first.kind)))
    return expected(first, "a bound such as 'x <= 4', 'l <= x <= u' or 'x free'");
  double v1;
  Token at1;
  if (!parse_value(nullptr, false, false, &v1, &at1)) return false;
  const Token& t = peek(0);
  // A name directly after the value, as in '2 x <= 4', makes the value a coefficient, which a
  // bound cannot have.
  if (t.kind == TokenKind::Name && !t.line_start) return fail(at1, kOneVariable);
  if (!is_sense(t.kind) || t.line_start) return expected(t, "'<=', '>=' or '=' after " + quote(at1.view()), true);
  Token sense1 = take();
  const Token& vt = peek(0);
  if (vt.kind != TokenKind::Name || vt.line_start) return expected(vt, "a variable name after " + quote(sense1.view()), true);
  Token var = take();
  int j;
  if (!variable(var, &j)) return false;
  const Token& after = peek(0);
  if (!after.line_start && is_word(after, "free")) return fail(after, "'free' cannot be combined with a value" + context());
  if (!after.line_start && is_sign(after.kind)) return fail(after, kOneVariable);
  if (!(is_sense(after.kind) && !after.line_start)) {
    // With the value on the left the sides turn round: '3 <= x' sets the lower bound and '3 >= x'
    // the upper.
    bool ok = sense1.kind == TokenKind::Less      ? set_lower(j, v1, at1)
              : sense1.kind == TokenKind::Greater ? set_upper(j, v1, at1)
              : (v1 >= kInfinity || v1 <= -kInfinity)
                  ? fail(at1, "a variable cannot be fixed at an infinite value" + context())
                  : (set_lower(j, v1, at1) && set_upper(j, v1, at1));
    return ok && end_of_bound();
  }
  Token sense2 = take();
  double v2;
  Token at2;
  if (!parse_value(&sense2, true, false, &v2, &at2)) return false;
  if (!senses_agree(sense1, sense2, "two-sided bound")) return false;
  // senses_agree() has ruled out '=' and mixed directions, so sense1 alone decides: '8 >= x >= 2'
  // sets the upper bound to 8 and the lower to 2.
  bool ok = sense1.kind == TokenKind::Less ? set_lower(j, v1, at1) && set_upper(j, v2, at2)
                                           : set_upper(j, v1, at1) && set_lower(j, v2, at2);
  return ok && end_of_bound();
}

// ---------------------------------------------------------------- types

// type-section := { name }
bool Parser::parse_types(Section s) {
  // The flag is or-ed in below, so a name listed under both General and Semi keeps both marks, and
  // listing it twice changes nothing.
  unsigned char flag = s == Section::General ? kGeneral : s == Section::Binary ? kBinary : kSemi;
  // The list may run over several lines, with any number of names on each. A name spelled like a
  // header, such as bin, ends the section if it starts a line.
  while (!at_section_end()) {
    const Token& t = peek(0);
    if (t.kind != TokenKind::Name) return expected(t, "a variable name");
    if (label_follows()) return fail(t, std::string("labels are not allowed in the ") + section_title(s) + " section");
    Token v = take();
    int j;
    if (!variable(v, &j)) return false;
    st_.flags[static_cast<std::size_t>(j)] |= flag;
  }
  return true;
}

// ---------------------------------------------------------------- SOS

// sos-header := [ setname ":" ] type ":" ":"      (type S1 or S2; one line)
// The length of the header at peek(0), or 0; *type gets its type token.
unsigned Parser::sos_header(const Token** type) {
  // 's1: S1::' has five tokens and 'S1::' three, while a member such as 'x:1' has a number after
  // its colon and gives 0. The type is any name at this point; parse_sos() checks it and the line
  // breaks, so that it can report them precisely.
  const Token& a = peek(0);
  if (a.kind != TokenKind::Name || peek(1).kind != TokenKind::Colon) return 0;
  if (peek(2).kind == TokenKind::Name && peek(3).kind == TokenKind::Colon && peek(4).kind == TokenKind::Colon) {
    *type = &peek(2);
    return 5;
  }
  if (peek(2).kind == TokenKind::Colon) {
    *type = &peek(0);
    return 3;
  }
  return 0;
}

// sos-section := { sos-set }
// sos-set     := sos-header member { member }
bool Parser::parse_sos() {
  while (!at_section_end()) {
    // Cleared first, so that an error in the next header is not blamed on the set before it.
    sos_name_.clear();
    const Token* type_token = nullptr;
    unsigned n = sos_header(&type_token);
    if (n == 0) return expected(peek(0), "a set header such as 's1: S1::'");
    // Starts at 1, since the first token may begin a line and the others may not.
    for (unsigned i = 1; i < n; ++i)
      if (peek(i).line_start) return fail(peek(i), "an SOS header must stand on one line");
    // is_word() folds the token, so 'S1' and 's1' are the same type.
    int type = is_word(*type_token, "s1") ? 1 : is_word(*type_token, "s2") ? 2 : 0;
    if (type == 0) return fail(*type_token, "the SOS type must be S1 or S2, found " + quote(type_token->view()));
    Token head = peek(0);
    SosSet set;
    set.type = type;
    // A set without a name is numbered by its place among all sets, named ones included: after two
    // sets it is called sos3.
    set.name = n == 5 ? std::string(head.view()) : "sos" + std::to_string(m_->sos.size() + 1);
    sos_name_ = set.name;
    // type_token points into the ring, so its last use has to come before these tokens are taken.
    for (unsigned i = 0; i < n; ++i) take();
    if (!parse_sos_members(&set)) return false;
    m_->sos.push_back(std::move(set));
  }
  sos_name_.clear();
  return true;
}

// member := name ":" [ sign ] number        (one line)
bool Parser::parse_sos_members(SosSet* set) {
  // Parallel to set->weights, so that a repeated weight found after the sort can be reported at
  // its own place in the file.
  std::vector<Token> weight_tokens;
  const Token* type_token = nullptr;
  while (!at_section_end()) {
    // The next set's header ends this one. sos_header() takes no token, so parse_sos() finds the
    // header still in place.
    if (unsigned n = sos_header(&type_token)) {
      if (!peek(0).line_start) return fail(peek(0), "an SOS header must start a line");
      (void)n;
      break;
    }
    const Token& v = peek(0);
    if (v.kind != TokenKind::Name) return expected(v, "a member such as 'x:1'");
    const Token& colon = peek(1);
    if (colon.kind != TokenKind::Colon || colon.line_start)
      return expected(colon, "':' and a weight after " + quote(v.view()), true);
    Token var = take();
    take();  // the colon
    double sign = 1.0;
    // A sign on the next line is not taken; the test below then reports the end of the line after
    // the colon.
    if (is_sign(peek(0).kind) && !peek(0).line_start) {
      if (peek(0).kind == TokenKind::Minus) sign = -1.0;
      take();
    }
    const Token& w = peek(0);
    if (w.kind != TokenKind::Number || w.line_start) {
      if (w.kind == TokenKind::Infinity) return fail(w, "an SOS weight must be a finite number" + context());
      return expected(w, "a weight after " + quote(var.view()) + ":", true);
    }
    Token weight = take();
    if (weight.number >= kInfinity) return fail(weight, "number out of range: " + quote(weight.view()));
    int j;
    if (!variable(var, &j)) return false;
    // variable() may have just added this column, so the marks are extended here. -1 means that no
    // set has listed it yet.
    if (sos_mark_.size() <= static_cast<std::size_t>(j)) sos_mark_.resize(static_cast<std::size_t>(st_.columns.size()), -1);
    // The set being read is not in m_->sos yet, so the current size is its index. A mark equal to
    // it means that the column is already in this set; marks left by earlier sets are smaller and
    // need no clearing.
    int set_index = static_cast<int>(m_->sos.size());
    if (sos_mark_[static_cast<std::size_t>(j)] == set_index)
      return fail(var, quote(var.view()) + " is listed twice" + context());
    sos_mark_[static_cast<std::size_t>(j)] = set_index;
    set->members.push_back(j);
    set->weights.push_back(sign * weight.number);
    weight_tokens.push_back(weight);
  }
  if (set->members.empty()) return fail(peek(0), "SOS " + quote(set->name) + " has no members, found " + found(peek(0), false));
  // Weights order the set, so they must differ; report the later duplicate.
  std::vector<std::size_t> order(set->weights.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  // Ties go by file position, so equal weights stand side by side with the later one second.
  // Weights 1, 2, 1 give the order 0, 2, 1, and the first pair compared reports the third member.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return set->weights[a] < set->weights[b] || (set->weights[a] == set->weights[b] && a < b);
  });
  for (std::size_t k = 1; k < order.size(); ++k)
    if (set->weights[order[k]] == set->weights[order[k - 1]])
      return fail(weight_tokens[order[k]], "weight " + format_number(set->weights[order[k]]) + " is repeated" + context() +
                                               "; the weights of a set must differ");
  return true;
}

}  // namespace

// text[size] must be a zero byte, as the lexer requires. After a false return, state and model
// hold what was read up to the error and do not describe the whole file.
bool parse_lp(const char* text, std::size_t size, ReadState& state, Diagnostics& diag, Model* model) {
  Parser parser(text, size, state, diag, model);
  return parser.run();
}

}  // namespace lp
