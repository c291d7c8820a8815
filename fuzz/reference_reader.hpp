/*
 * Two routes lead to one string: the canonical overloads walk a tree that is already built, while
 * ReferenceReader goes from source text to the same string without building a tree. A comparison
 * of strings then shows whether both agree on values, list order and keys; the order of keys and
 * source positions leave no trace. The reader descends recursively over one shared cursor, and the
 * first step that fails ends the whole read with nothing. The cursor is never set back, so each
 * reader serves a single read().
 */
#pragma once

// A canonical text of a value tree, to compare trees, and a small reference reader written from the notation's
// rules alone, slow and plain: the property test and the grammar fuzz target hold the reader to it.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <reef/modules/reader.hpp>

namespace reef::testing_support {

// The byte count in front keeps content from passing for structure: the text a,b becomes s3:a,b.
inline std::string canonical_text(const std::string& s) { return "s" + std::to_string(s.size()) + ":" + s; }

// Declared ahead because values and tables nest, so the two overloads call each other.
inline std::string canonical(const ConfigTable& t);

inline std::string canonical(const ConfigValue& v) {
  if (const auto i = v.as_integer()) return "i" + std::to_string(*i);
  if (const auto s = v.as_text()) return canonical_text(std::string(*s));
  // Dereferenced untested: a value that is neither integer nor text has to be a table.
  return canonical(*v.as_table());
}

inline std::string canonical(const ConfigTable& t) {
  std::string out = "{";
  // List entries count from 1, keyed fields below from 0.
  for (std::size_t i = 1; i <= t.size(); ++i) out += canonical(*t.at(i)) + ",";
  // The sorted map makes key order irrelevant: {b=1,a=2} and {a=2,b=1} both give
  // {;s1:a=i2,s1:b=i1,}.
  std::map<std::string, std::string> keyed;
  for (std::size_t i = 0; i < t.keyed_size(); ++i) {
    const auto f = t.field(i);
    keyed[std::string(f.key)] = canonical(f.value);
  }
  out += ";";
  for (const auto& [k, v] : keyed) out += canonical_text(k) + "=" + v + ",";
  return out + "}";
}

inline std::string canonical(const ModuleResult& m) {
  if (m.returned()) return "R" + canonical(*m.returned());
  // Needs at least one global whenever no table was returned.
  return "G" + std::string(m.globals()[0].name) + "=" + canonical(m.globals()[0].table);
}

class ReferenceReader {
 public:
  explicit ReferenceReader(std::string_view text) : s_(text) {}

  // The canonical tree, or nothing when the text is not a module.
  std::optional<std::string> read() {
    if (!space()) return std::nullopt;
    const std::string first = word();
    // The first word decides the form: "local" opens a module that returns its table, any other
    // non-reserved word names a global.
    if (first.empty() || (first != "local" && keyword(first))) return std::nullopt;
    std::string local;
    if (first == "local") {
      if (!space()) return std::nullopt;
      local = word();
      if (local.empty() || keyword(local)) return std::nullopt;
    }
    // The brace is only peeked at, since read_table takes it itself.
    if (!space() || !take('=') || !space() || peek() != '{') return std::nullopt;
    const auto table = read_table(1);
    if (!table || !space()) return std::nullopt;
    if (!local.empty()) {
      // The name returned must be the very one declared.
      if (word() != "return" || !space() || word() != local || !space()) return std::nullopt;
    }
    if (i_ != s_.size()) return std::nullopt;
    return local.empty() ? "G" + first + "=" + *table : "R" + *table;
  }

 private:
  static bool keyword(const std::string& w) {
    static const std::string reserved[] = {"and",   "break", "do",     "else",   "elseif", "end",   "false", "for",
                                           "function", "goto", "if",   "in",     "local",  "nil",   "not",   "or",
                                           "repeat", "return", "then", "true",   "until",  "while"};
    return std::find(std::begin(reserved), std::end(reserved), w) != std::end(reserved);
  }
  static bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool digit(char c) { return c >= '0' && c <= '9'; }

  // The end of the text looks like a NUL byte, which matches nothing the callers look for.
  char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
  bool take(char c) {
    if (i_ >= s_.size() || s_[i_] != c) return false;
    ++i_;
    return true;
  }

  // Skips blanks, tabs, line ends and comments; false on a byte that may not stand there.
  bool space() {
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (c == ' ' || c == '\t' || c == '\n') {
        ++i_;
      } else if (c == '-' && i_ + 1 < s_.size() && s_[i_ + 1] == '-') {
        i_ += 2;
        std::size_t q = i_;
        if (q < s_.size() && s_[q] == '[') {
          ++q;
          while (q < s_.size() && s_[q] == '=') ++q;
          // Refuses --[[ and --[==[, while --[x stays an ordinary line comment.
          if (q < s_.size() && s_[q] == '[') return false;  // a block comment
        }
        std::size_t end = s_.find('\n', i_);
        if (end == std::string_view::npos) end = s_.size();
        if (!utf8_without_cr_or_nul(s_.substr(i_, end - i_))) return false;
        i_ = end;
      } else {
        // The byte stays unread for the caller to judge.
        return c != '\r' && c != '\0' && static_cast<unsigned char>(c) < 0x80;
      }
    }
    return true;
  }

  static bool utf8_without_cr_or_nul(std::string_view t) {
    for (std::size_t k = 0; k < t.size();) {
      const auto c = static_cast<unsigned char>(t[k]);
      if (c == '\r' || c == '\0') return false;
      if (c < 0x80) {
        ++k;
        continue;
      }
      // Decode and check the code point: no overlong form, no surrogate, nothing past U+10FFFF.
      std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
      // The length is checked here, before the loop below reads the continuation bytes.
      if (len == 0 || c > 0xF4 || k + len > t.size()) return false;
      // Keeps the lead byte's payload bits: the mask is 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes.
      std::uint32_t cp = c & (0x7F >> len);
      for (std::size_t j = 1; j < len; ++j) {
        const auto b = static_cast<unsigned char>(t[k + j]);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
      }
      // The smallest code point that needs this length; C0 80 decodes to 0, below 0x80, and is
      // refused as overlong.
      const std::uint32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
      if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
      k += len;
    }
    return true;
  }

  // Empty when no letter stands at the cursor, which read() takes as failure.
  std::string word() {
    if (!letter(peek())) return {};
    const std::size_t start = i_;
    while (letter(peek()) || digit(peek()) || peek() == '_') ++i_;
    return std::string(s_.substr(start, i_ - start));
  }

  std::optional<std::string> text() {
    if (!take('"')) return std::nullopt;
    std::string out;
    for (;;) {
      if (i_ >= s_.size()) return std::nullopt;
      const char c = s_[i_++];
      if (c == '"') break;
      const auto u = static_cast<unsigned char>(c);
      // With no escapes allowed, the content is exactly the bytes between the quotes.
      if (c == '\\' || u >= 0x80 || (u < 0x20 && c != '\t')) return std::nullopt;
      out += c;
    }
    if (out.size() > 4096) return std::nullopt;
    return out;
  }

  std::optional<std::string> integer() {
    const std::size_t start = i_;
    take('-');
    const std::size_t digits = i_;
    while (digit(peek())) ++i_;
    const std::size_t n = i_ - digits;
    // Accepts 0 but not 007; the cap of ten digits also keeps stoll from overflowing.
    if (n == 0 || (n > 1 && s_[digits] == '0') || n > 10) return std::nullopt;
    // Refuses 12a and 1.5 instead of stopping after the digits.
    if (letter(peek()) || digit(peek()) || peek() == '_' || peek() == '.') return std::nullopt;
    const long long v = std::stoll(std::string(s_.substr(start, i_ - start)));
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return "i" + std::to_string(v);
  }

  std::optional<std::string> value(int depth) {
    const char c = peek();
    if (c == '-' || digit(c)) return integer();
    if (c == '"') {
      const auto t = text();
      if (!t) return std::nullopt;
      return canonical_text(*t);
    }
    // Here depth is that of the enclosing table, so a nested one counts one more.
    if (c == '{') return read_table(depth + 1);
    return std::nullopt;
  }

  std::optional<std::string> read_table(int depth) {
    // The outermost table is depth 1, so eight levels pass and a ninth is refused, which also
    // bounds the recursion.
    if (depth > 8 || !take('{')) return std::nullopt;
    std::string list;
    std::map<std::string, std::string> keyed;
    // Each round reads one entry, so {} is refused for want of a value.
    for (;;) {
      if (!space()) return std::nullopt;
      std::optional<std::string> key;
      if (peek() == '[') {
        ++i_;
        if (!space()) return std::nullopt;
        key = text();
        if (!key || !space() || !take(']')) return std::nullopt;
        if (!space() || !take('=')) return std::nullopt;
      } else if (letter(peek())) {
        key = word();
        if (keyword(*key) || !space() || !take('=')) return std::nullopt;
      }
      if (!space()) return std::nullopt;
      const auto v = value(depth);
      if (!v) return std::nullopt;
      if (key) {
        // Both spellings share one map, so a and ["a"] collide.
        if (!keyed.emplace(*key, *v).second) return std::nullopt;  // a key stands twice
      } else {
        list += *v + ",";
      }
      if (!space()) return std::nullopt;
      if (take('}')) break;
      if (!take(',') || !space()) return std::nullopt;
      // A comma may trail, as in {1,}, but {1,,2} fails in value().
      if (take('}')) break;
    }
    // Must keep the layout of canonical() for tables: {1, a = 2} gives {i1,;s1:a=i2,}.
    std::string out = "{" + list + ";";
    for (const auto& [k, v] : keyed) out += canonical_text(k) + "=" + v + ",";
    return out + "}";
  }

  // A view, so the text must outlive the reader.
  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace reef::testing_support
