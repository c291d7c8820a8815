#include "modules/fast_path/flat_rows.hpp"

#include <algorithm>

#include "modules/fast_path/kernel_set.hpp"
#include "modules/interpreter_limits.hpp"
#include "modules/module_data.hpp"
#include "modules/reserved_words.hpp"

namespace reef::detail {
namespace {

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t' || c == '\n'; }
constexpr bool is_letter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_name_char(char c) noexcept { return is_letter(c) || (c >= '0' && c <= '9') || c == '_'; }

// The bytes of the header and the footer, read with a cursor that never passes `end`.
class Cursor {
 public:
  Cursor(const char* p, const char* end) noexcept : p_(p), end_(end) {}
  const char* at() const noexcept { return p_; }
  bool done() const noexcept { return p_ == end_; }
  void skip_blanks() noexcept {
    while (p_ != end_ && is_blank(*p_)) ++p_;
  }
  bool take(char c) noexcept {
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }
  // A word of letters, digits and '_' that begins with a letter; empty where none stands.
  std::string_view word() noexcept {
    const char* const first = p_;
    if (p_ != end_ && is_letter(*p_)) {
      while (p_ != end_ && is_name_char(*p_)) ++p_;
    }
    return {first, static_cast<std::size_t>(p_ - first)};
  }
  // A word, and the blanks that must part it from what follows.
  bool keyword(std::string_view expected) noexcept {
    if (word() != expected || p_ == end_ || !is_blank(*p_)) return false;
    skip_blanks();
    return true;
  }

 private:
  const char* p_;
  const char* end_;
};

// One record of four integers at the '{' at `p`, in the compact form the windows take, read a byte at a time: a
// record longer than a window, and the last ones, which no window reaches. Gives the byte after its '}', or nothing.
const char* record_alone(const char* p, const char* end, std::int32_t* out) noexcept {
  ++p;  // the '{'
  for (int k = 0;; ++k) {
    const bool negative = p != end && *p == '-';
    p += negative;
    const char* const digits = p;
    std::int32_t value = 0;  // seven digits at most: it fits, and so does its negation
    while (p != end && p - digits < 8 && *p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
    const std::ptrdiff_t n = p - digits;
    if (n == 0 || n > 7 || (*digits == '0' && n > 1) || p == end) return nullptr;
    out[k] = negative ? -value : value;
    if (k < 3) {
      if (*p++ != ',') return nullptr;
      continue;
    }
    if (*p == ',') ++p;
    return p != end && *p == '}' ? p + 1 : nullptr;
  }
}

// The records from the '{' at `q` on, by the set's windows where they reach and one at a time where they do not.
// Gives the byte after the last one, or nothing.
const char* records(const KernelSet& set, const char* base, const char* end, const char* q, std::int32_t* out,
                    std::size_t room, std::size_t& rows) noexcept {
  const char* const last_window = end - base >= static_cast<std::ptrdiff_t>(kRecordWindowReach)
                                      ? end - kRecordWindowReach
                                      : base;
  for (;;) {
    const char* next = nullptr;
    const char* const after = set.flat_rows(q, last_window, out + 4 * rows, room - rows, rows, next);
    if (next == nullptr) return after;
    if (rows == room) return nullptr;
    const char* const alone = record_alone(next, end, out + 4 * rows);
    if (alone == nullptr) return nullptr;
    ++rows;
    // What the windows would see after it: a comma, blanks and line feeds, and the next record's '{'.
    const char* p = alone;
    if (p == end || *p != ',') return alone;
    for (++p; p != end && (*p == ' ' || *p == '\n');) ++p;
    if (p == end || *p != '{') return alone;
    q = p;
  }
}

}  // namespace

std::optional<std::size_t> read_flat_rows(std::string_view text, const ReaderLimits& limits, RowRoom room) {
  // Records stand in the root, two deep; every limit the reader checks on such a module is checked here.
  if (limits.records == RecordPath::grammar || limits.max_depth < 2 || limits.max_table_entries < 4 ||
      text.size() > std::min<std::size_t>(limits.max_module_bytes, kOffsetMask)) {
    return std::nullopt;
  }
  const char* const base = text.data();
  const char* const end = base + text.size();
  Cursor c(base, end);
  if (!c.keyword("local")) return std::nullopt;
  const std::string_view name = c.word();
  if (name.empty() || is_reserved(name) || name.size() > limits.max_text_bytes) return std::nullopt;
  c.skip_blanks();
  if (!c.take('=')) return std::nullopt;
  c.skip_blanks();
  if (!c.take('{')) return std::nullopt;
  c.skip_blanks();
  const char* const first = c.at();
  // An integer is read with the eight bytes before its end, which lie in the text.
  if (c.done() || *first != '{' || first - base < 8) return std::nullopt;

  const KernelSet& set = limits.records == RecordPath::plain ? portable_kernels() : chosen_kernels();
  // Every record but the last takes at least ten bytes, "{0,0,0,0},", and the last nine.
  const std::size_t most = static_cast<std::size_t>(end - first) / 10 + 1;
  std::int32_t* const out = room.make(room.context, most);
  std::size_t rows = 0;
  const char* const after = records(set, base, end, first, out, most, rows);
  if (after == nullptr) return std::nullopt;

  c = Cursor(after, end);
  c.skip_blanks();
  if (c.take(',')) c.skip_blanks();
  if (!c.take('}')) return std::nullopt;
  c.skip_blanks();
  if (!c.keyword("return") || c.word() != name) return std::nullopt;
  c.skip_blanks();
  if (!c.done()) return std::nullopt;

  // The root's fields, and the interpreters' limits, which a module of records passes in their one quick test:
  // a constant of lua5.4 for every value, an object of LuaJIT for every table.
  const std::uint64_t values = 5 * std::uint64_t{rows}, tables = std::uint64_t{rows} + 1;
  if (rows > limits.max_table_entries || 1 + values > kLuaConstants || 1 + tables > kJitObjectConstants) {
    return std::nullopt;
  }
  return rows;
}

}  // namespace reef::detail
