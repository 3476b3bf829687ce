/*
 * Builds the warning and error sentences of an LP read and stores them in the result, with helpers
 * that make numbers and names printable. Nothing is printed here.
 */
#include <charconv>
#include <cstdio>

#include "lp_read_state.h"

namespace lp {

namespace {

// Messages end with one full stop, unless the text already ends a sentence.
void finish_sentence(std::string* s) {
  if (s->empty() || (s->back() != '.' && s->back() != '?')) s->push_back('.');
}

}  // namespace

void Diagnostics::warning(std::size_t line, const std::string& text) {
  ++result_->warning_count;
  // Counted before this check, so warning_count also covers the warnings whose text is dropped.
  if (result_->warnings.size() >= kMaxWarningsShown) return;
  std::string s = "Warning reading LP file '";
  s.append(file_).append("', line ").append(std::to_string(line)).append(": ").append(text);
  finish_sentence(&s);
  result_->warnings.push_back(std::move(s));
}

// Always returns false, so a caller can report and fail in one return statement. A later error
// replaces the stored text.
bool Diagnostics::error(std::size_t line, std::size_t column, const std::string& text) {
  std::string s = "Error reading LP file '";
  s.append(file_).append("', line ").append(std::to_string(line));
  s.append(", column ").append(std::to_string(column)).append(": ").append(text);
  finish_sentence(&s);
  result_->error = std::move(s);
  return false;
}

std::string format_number(double v) {
  if (v >= kInfinity) return "+inf";
  if (v <= -kInfinity) return "-inf";
  char buffer[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same double, so
  // 0.1 gives "0.1"; 32 bytes are enough for that.
  auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

std::string quote(std::string_view text) {
  constexpr std::size_t kShown = 30;
  std::string s = "'";
  std::size_t n = text.size() < kShown ? text.size() : kShown;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Bytes outside printable ASCII are shown in hex, so a tab becomes 0x09. The limit of 30
    // counts input bytes, not characters written.
    if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", c);
      s += hex;
    } else {
      s += static_cast<char>(c);
    }
  }
  if (text.size() > kShown) s += "...";
  s += '\'';
  return s;
}

}  // namespace lp
