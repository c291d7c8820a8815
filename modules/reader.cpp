#include "modules/reader.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "modules/record_window.hpp"
#include "modules/structure_count.hpp"
#include "modules/uninitialised_allocator.hpp"
#include "modules/utf8.hpp"

namespace reef {
namespace {

using detail::RawKeyed;
using detail::RawTable;
using detail::RawText;
using detail::RawValue;

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool is_letter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_name_char(char c) noexcept { return is_letter(c) || is_digit(c) || c == '_'; }

// The number spelled by eight digit bytes' low halves, read as one little-endian word, the first digit lowest:
// digits combine pairwise, then the pairs, then the fours, with no branch per digit.
inline std::uint32_t combine_digits(std::uint64_t d) noexcept {
  d = (d * 2561) >> 8;
  d = ((d & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
  return static_cast<std::uint32_t>(((d & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32);
}

// The number spelled by the `n` (1 to 7) decimal digits at `p`; the eight bytes at `p` must be readable. The digits
// are moved to the top of the word, so that the missing ones read as leading zeros.
inline std::uint32_t digits_value(const char* p, int n) noexcept {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return combine_digits((w & 0x0F0F0F0F0F0F0F0FULL) << (8 * (8 - n)));
}

// The number spelled by the `n` (1 to 7) decimal digits that end just before `end`; the eight bytes before `end`
// must be readable. The bytes before the digits are masked away, so that they read as leading zeros.
inline std::uint32_t digits_value_before(const char* end, int n) noexcept {
  // Digit bytes' low halves, only in the top n bytes.
  static constexpr std::uint64_t kKeep[9] = {0,
                                             0x0F00000000000000ULL,
                                             0x0F0F000000000000ULL,
                                             0x0F0F0F0000000000ULL,
                                             0x0F0F0F0F00000000ULL,
                                             0x0F0F0F0F0F000000ULL,
                                             0x0F0F0F0F0F0F0000ULL,
                                             0x0F0F0F0F0F0F0F00ULL,
                                             0x0F0F0F0F0F0F0F0FULL};
  std::uint64_t w;
  std::memcpy(&w, end - 8, 8);
  return combine_digits(w & kKeep[n]);
}

// The number of decimal digits that begin the eight bytes at `p` (8 when all are), and in `value` the number they
// spell when there are fewer than 8. Reads the bytes as one little-endian word: no branch per digit.
inline int leading_digits(const char* p, std::uint32_t& value) noexcept {
  if constexpr (std::endian::native != std::endian::little) {
    int n = 0;
    value = 0;
    while (n < 8 && is_digit(p[n])) value = value * 10 + static_cast<std::uint32_t>(p[n++] - '0');
    return n;
  } else {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    // A digit byte maps to 0x33; a carry out of a non-digit byte only disturbs the bytes after it.
    const std::uint64_t tag =
        (w & 0xF0F0F0F0F0F0F0F0ULL) | (((w + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) >> 4);
    const std::uint64_t other = tag ^ 0x3333333333333333ULL;
    if (other == 0) return 8;
    const int n = std::countr_zero(other) / 8;
    if (n == 0) return 0;
    value = digits_value(p, n);
    return n;
  }
}

// The number of blanks (spaces) that begin the eight bytes at `p`: indentation is skipped a word at a time.
inline int leading_blanks(const char* p) noexcept {
  if constexpr (std::endian::native != std::endian::little) {
    int n = 0;
    while (n < 8 && p[n] == ' ') ++n;
    return n;
  } else {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    const std::uint64_t other = w ^ 0x2020202020202020ULL;
    return other == 0 ? 8 : std::countr_zero(other) / 8;
  }
}

RawValue make_raw(ConfigValue::Kind kind, std::uint32_t offset, std::int32_t payload) noexcept {
  return {(static_cast<std::uint32_t>(kind) << detail::kOffsetBits) | offset, payload};
}

// A keyed field while its table is still open: the key's own offset is kept for the duplicate-key message.
struct PendingKeyed {
  RawKeyed keyed;
  std::uint32_t key_offset;
};

// The lists of the tables still open while a module is read. Kept by each thread from one module to the next, so
// that reading many modules does not ask the system for fresh memory, and touch it anew, every time.
struct Scratch {
  std::vector<RawValue, detail::UninitialisedAllocator<RawValue>> values;
  std::vector<PendingKeyed> keyed;
  // What a thread keeps between modules, at most.
  static constexpr std::size_t kKeptBytes = 1u << 20;
  static Scratch& of_this_thread() {
    thread_local Scratch scratch;
    return scratch;
  }
  // Keeps a list a module is done with, emptied, unless it grew beyond what a thread keeps.
  template <class List>
  static void keep(List& kept, List& used) {
    if (used.capacity() * sizeof(typename List::value_type) > kKeptBytes) return;
    used.clear();
    kept = std::move(used);
  }
};

// Parse functions return false after storing the first error in `error_`; nothing throws.
class Parser {
 public:
  Parser(std::string_view module_path, std::string_view text, const ReaderLimits& limits)
      : text_(text), limits_(limits), data_(std::make_shared<detail::ModuleData>()) {
    data_->module_path = std::string(module_path);
    Scratch& kept = Scratch::of_this_thread();
    scratch_values_ = std::move(kept.values);
    scratch_keyed_ = std::move(kept.keyed);
  }
  ~Parser() {
    Scratch& kept = Scratch::of_this_thread();
    Scratch::keep(kept.values, scratch_values_);
    Scratch::keep(kept.keyed, scratch_keyed_);
  }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  Result<ModuleResult> run() {
    if (text_.size() > limits_.max_module_bytes) {
      return Error{ErrorKind::limit,
                   data_->module_path,
                   {},
                   "module of " + std::to_string(text_.size()) + " bytes exceeds the limit of " +
                       std::to_string(limits_.max_module_bytes) + " bytes"};
    }
    reserve_arena();
    data_->line_starts.push_back(0);
    if (!parse_module()) return std::move(*error_);
    return finish();
  }

 private:
  // Upper bounds for every array, so that nothing reallocates while reading and almost no slack is held after.
  void reserve_arena() {
    const StructureCount count = count_structure(text_);
    // Every table opens with '{', every stored value is followed by ',' or '}', every line but the first follows a
    // line feed: upper bounds, so the arrays never grow.
    data_->tables.allocate(count.open_braces);
    data_->values.allocate(count.separators);
    // One more line start than there can be: the record windows write the next one before they know it is one.
    data_->line_starts.allocate(count.line_feeds + 2);
  }

  Result<ModuleResult> finish() {
    data_->keyed.shrink_to_fit();
    data_->texts.shrink_to_fit();
    data_->chars.shrink_to_fit();
    std::shared_ptr<const detail::ModuleData> data = std::move(data_);
    const ConfigTable root(data.get(), static_cast<std::uint32_t>(root_table_), root_offset_);
    std::optional<ConfigTable> returned;
    std::vector<ModuleResult::Global> globals;
    if (global_form_) {
      globals.push_back({data->global_name, root});
    } else {
      returned = root;
    }
    return ModuleResult(std::move(data), returned, std::move(globals));
  }

  // ---- errors ------------------------------------------------------------------------------------------------

  bool fail(std::size_t offset, std::string message, ErrorKind kind = ErrorKind::syntax) {
    if (!error_) error_ = Error{kind, data_->module_path, pos_at(offset), std::move(message)};
    return false;
  }
  bool expected(std::string_view what, std::size_t offset) {
    return fail(offset, "expected " + std::string(what) + ", saw " + describe(offset));
  }

  SourcePos pos_at(std::size_t offset) const {
    // Line starts are complete up to the point reached, which is never before an error's offset.
    const auto& starts = data_->line_starts;
    const auto it = std::upper_bound(starts.begin(), starts.end(), static_cast<std::uint32_t>(offset));
    const auto line = static_cast<std::uint32_t>(it - starts.begin());
    return {line, static_cast<std::uint32_t>(offset - *(it - 1) + 1)};
  }

  // What the token at `offset` looks like, for "saw ..." in messages.
  std::string describe(std::size_t offset) const {
    if (offset >= text_.size()) return "end of file";
    const char c = text_[offset];
    if (is_letter(c)) {
      std::size_t end = offset;
      while (end < text_.size() && is_name_char(text_[end])) ++end;
      const std::string_view word = text_.substr(offset, end - offset);
      if (word == "local" || word == "return") return "keyword '" + std::string(word) + "'";
      return "name '" + std::string(word.substr(0, 40)) + "'";
    }
    if (is_digit(c) || (c == '-' && offset + 1 < text_.size() && is_digit(text_[offset + 1]))) {
      std::size_t end = offset + 1;
      while (end < text_.size() && is_digit(text_[end]) && end - offset < 24) ++end;
      return "integer " + std::string(text_.substr(offset, end - offset));
    }
    if (c == '"') return "a text";
    if (c == '\n') return "end of line";
    if (c == '\r') return "a carriage return";
    if (c == '\t' || c == ' ') return "a blank";
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      const auto u = static_cast<unsigned char>(c);
      return std::string("control byte 0x") + kHex[u >> 4] + kHex[u & 15];
    }
    if (static_cast<unsigned char>(c) >= 0x80) return "a byte beyond ASCII outside a comment";
    return std::string("'") + c + "'";
  }

  // ---- blanks and comments -----------------------------------------------------------------------------------

  // Skips blanks, tabs, line ends and comments; records where lines start. Fails on bytes that may stand nowhere.
  bool skip_space() {
    // Blanks and line ends are by far the most common; everything else goes the slow way. A local cursor keeps
    // the loop in registers (stores into the arena could otherwise alias p_).
    const char* const base = text_.data();
    const char* const end = base + text_.size();
    const char* p = base + p_;
    for (;;) {
      while (p < end && (*p == ' ' || *p == '\t')) ++p;
      if (p < end && *p == '\n') {
        ++p;
        data_->line_starts.push_back(static_cast<std::uint32_t>(p - base));
        continue;
      }
      break;
    }
    p_ = static_cast<std::size_t>(p - base);
    if (p == end) return true;
    const char c = *p;
    if (c == '-' || c == '\r' || c == '\0' || static_cast<unsigned char>(c) >= 0x80) return skip_space_slow();
    return true;
  }

  [[gnu::noinline]] bool skip_space_slow() {
    for (;;) {
      if (p_ >= text_.size()) return true;
      const char c = text_[p_];
      if (c == ' ' || c == '\t') {
        ++p_;
      } else if (c == '\n') {
        ++p_;
        data_->line_starts.push_back(static_cast<std::uint32_t>(p_));
      } else if (c == '-' && p_ + 1 < text_.size() && text_[p_ + 1] == '-') {
        if (!skip_comment()) return false;
      } else if (c == '\r') {
        return fail(p_, "a carriage return is not allowed: lines end with a line feed alone");
      } else if (c == '\0') {
        return fail(p_, "a NUL byte is not allowed in a module");
      } else if (static_cast<unsigned char>(c) >= 0x80) {
        return fail(p_, "bytes beyond ASCII may stand only inside comments");
      } else {
        return true;
      }
    }
  }

  bool skip_comment() {
    const std::size_t start = p_;
    p_ += 2;
    // "--[[" and "--[=[" open multi-line comments in the wider notation; here a comment ends at its line end, so
    // such a text is refused rather than half-understood.
    if (p_ < text_.size() && text_[p_] == '[') {
      std::size_t q = p_ + 1;
      while (q < text_.size() && text_[q] == '=') ++q;
      if (q < text_.size() && text_[q] == '[')
        return fail(start, "block comments are not supported: use '--' per line");
    }
    const void* nl = std::memchr(text_.data() + p_, '\n', text_.size() - p_);
    const std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text_.data()) : text_.size();
    const std::string_view body = text_.substr(p_, end - p_);
    if (const std::size_t bad = first_invalid_utf8(body); bad != body.size()) {
      const char b = body[bad];
      if (b == '\r') return fail(p_ + bad, "a carriage return is not allowed: lines end with a line feed alone");
      if (b == '\0') return fail(p_ + bad, "a NUL byte is not allowed in a module");
      return fail(p_ + bad, "a comment holds bytes that are not UTF-8");
    }
    p_ = end;
    return true;
  }

  // ---- tokens --------------------------------------------------------------------------------------------------

  bool at(char c) const noexcept { return p_ < text_.size() && text_[p_] == c; }

  bool expect_char(char c) {
    if (!at(c)) return expected(std::string("'") + c + "'", p_);
    ++p_;
    return true;
  }

  // A name or keyword at p_ (checked by the caller), consumed.
  std::string_view take_word() {
    const std::size_t start = p_;
    while (p_ < text_.size() && is_name_char(text_[p_])) ++p_;
    return text_.substr(start, p_ - start);
  }

  bool read_name(std::string_view what, std::string_view& out) {
    if (p_ >= text_.size() || !is_letter(text_[p_])) return expected(what, p_);
    const std::size_t start = p_;
    out = take_word();
    if (out == "local" || out == "return") {
      p_ = start;
      return expected(what, p_);
    }
    return true;
  }

  bool read_integer(std::int32_t& out) {
    const std::size_t start = p_;
    const bool negative = text_[p_] == '-';
    if (negative) ++p_;
    if (p_ >= text_.size() || !is_digit(text_[p_])) {
      if (p_ < text_.size() && (text_[p_] == ' ' || text_[p_] == '\t'))
        return fail(start, "expected digits directly after '-', saw a blank");
      return expected("a value", start);
    }
    const std::size_t digits = p_;
    std::int64_t v = 0;
    while (p_ < text_.size() && is_digit(text_[p_])) {
      v = v * 10 + (text_[p_] - '0');
      ++p_;
      if (v > 2147483648LL) {
        while (p_ < text_.size() && is_digit(text_[p_])) ++p_;
        break;
      }
    }
    if (p_ - digits > 1 && text_[digits] == '0') return fail(start, "an integer may not have a leading zero");
    if (p_ < text_.size()) {
      const char c = text_[p_];
      if (c == '.' || c == 'e' || c == 'E')
        return fail(start, "only whole numbers are allowed, no fraction or exponent");
      if (c == 'x' || c == 'X') return fail(start, "only decimal integers are allowed, no hexadecimal");
      if (is_name_char(c)) return fail(p_, "expected ',' or '}' after an integer, saw " + describe(p_));
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) {
      return fail(start,
                  "integer " + std::string(text_.substr(start, p_ - start)) +
                      " does not fit in 32 bits (-2147483648 to 2147483647)",
                  ErrorKind::limit);
    }
    out = static_cast<std::int32_t>(v);
    return true;
  }

  // A string literal at p_ (on '"'), its bytes appended to the arena; out = text index.
  bool read_text(std::uint32_t& out) {
    const std::size_t open = p_;
    ++p_;
    const std::size_t begin = p_;
    for (;;) {
      if (p_ >= text_.size()) return fail(open, "text opened here is not closed before end of file");
      const char c = text_[p_];
      if (c == '"') break;
      if (c == '\n') return fail(p_, "expected '\"' to close the text at " + pos_string(open) + ", saw end of line");
      if (c == '\\') return fail(p_, "escape sequences are not supported in texts");
      if (c == '\r') return fail(p_, "a carriage return is not allowed: lines end with a line feed alone");
      if (c == '\0') return fail(p_, "a NUL byte is not allowed in a module");
      if (static_cast<unsigned char>(c) >= 0x80) return fail(p_, "texts hold ASCII only; saw a byte beyond ASCII");
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
        return fail(p_, "expected a printable character, saw " + describe(p_));
      ++p_;
    }
    const std::size_t size = p_ - begin;
    if (size > limits_.max_text_bytes) {
      return fail(open,
                  "text of " + std::to_string(size) + " bytes exceeds the limit of " +
                      std::to_string(limits_.max_text_bytes) + " bytes",
                  ErrorKind::limit);
    }
    ++p_;
    out = add_text(text_.substr(begin, size));
    return true;
  }

  std::uint32_t add_text(std::string_view bytes) {
    const auto index = static_cast<std::uint32_t>(data_->texts.size());
    data_->texts.push_back({static_cast<std::uint32_t>(data_->chars.size()), static_cast<std::uint32_t>(bytes.size())});
    data_->chars.append(bytes);
    return index;
  }

  std::string pos_string(std::size_t offset) const {
    const SourcePos pos = pos_at(offset);
    return std::to_string(pos.line) + ":" + std::to_string(pos.column);
  }

  // ---- grammar -------------------------------------------------------------------------------------------------

  bool parse_module() {
    if (!skip_space()) return false;
    if (p_ >= text_.size() || !is_letter(text_[p_])) return expected("'local' or a global name", p_);
    const std::size_t first = p_;
    const std::string_view word = take_word();
    if (word == "return") {
      p_ = first;
      return expected("'local' or a global name", p_);
    }
    std::string_view local_name;
    if (word == "local") {
      if (!skip_space() || !read_name("a name after 'local'", local_name)) return false;
    } else {
      global_form_ = true;
      data_->global_name = std::string(word);
    }
    if (!skip_space() || !expect_char('=') || !skip_space()) return false;
    if (!at('{')) return expected("'{' to begin the module's table", p_);
    root_offset_ = static_cast<std::uint32_t>(p_);
    if (!parse_table(1, root_table_)) return false;
    if (!skip_space()) return false;
    if (!global_form_) {
      if (p_ >= text_.size()) return expected("'return " + std::string(local_name) + "'", p_);
      const std::size_t ret = p_;
      if (!is_letter(text_[p_]) || take_word() != "return") {
        p_ = ret;
        return expected("'return " + std::string(local_name) + "'", ret);
      }
      if (!skip_space()) return false;
      const std::size_t name_at = p_;
      std::string_view returned;
      if (p_ >= text_.size() || !is_letter(text_[p_])) return expected("'" + std::string(local_name) + "'", p_);
      returned = take_word();
      if (returned != local_name) {
        p_ = name_at;
        return expected("'" + std::string(local_name) + "' (the name after 'local')", name_at);
      }
      if (!skip_space()) return false;
    }
    if (p_ < text_.size()) return expected("end of module", p_);
    return true;
  }

  // On '{' at p_. Reads the whole table and stores it; out = its index.
  bool parse_table(std::uint32_t depth, std::int32_t& out) {
    const std::size_t open = p_;
    if (depth > limits_.max_depth) {
      return fail(open, "tables nest deeper than the limit of " + std::to_string(limits_.max_depth), ErrorKind::limit);
    }
    ++p_;
    if (read_compact_integer_list(out)) return true;
    const std::size_t list_mark = scratch_values_.size();
    const std::size_t keyed_mark = scratch_keyed_.size();
    if (!skip_space()) return false;
    if (at('}')) return fail(p_, "expected a field, saw '}': a table holds at least one field");
    for (;;) {
      if (p_ >= text_.size()) return unclosed(open);
      if (!parse_compact_record(depth, list_mark) && !parse_field(depth, list_mark, keyed_mark)) return false;
      read_record_run(depth, list_mark);
      if (!skip_space()) return false;
      if (at(',')) {
        ++p_;
        if (!skip_space()) return false;
        if (at('}')) break;
        if (p_ >= text_.size()) return unclosed(open);
        continue;
      }
      if (at('}')) break;
      if (p_ >= text_.size()) return unclosed(open);
      if (at(';')) return fail(p_, "expected ',' or '}', saw ';': fields are separated by commas");
      return expected("',' or '}'", p_);
    }
    ++p_;  // the closing brace
    return close_table(list_mark, keyed_mark, out);
  }

  // After a field: reads on while what follows is ",", blanks and line ends, and another compact record, the
  // layout of every track module. Stops before anything else, at a point where the general loop picks up.
  void read_record_run(std::uint32_t depth, std::size_t list_mark) {
    if (depth + 1 > limits_.max_depth) return;
    const char* const base = text_.data();
    const char* const end = base + text_.size();
    const char* p = base + p_;   // after the last field read
    const char* next = nullptr;  // the next record's '{' when the last record's window showed it
    // Leaves the comma and the blanks after `p` to the general loop; the line starts it passes again are recorded
    // again, so the ones recorded beyond `p` are taken back.
    const auto stop = [&] {
      auto& starts = data_->line_starts;
      const auto at = static_cast<std::size_t>(p - base);
      while (!starts.empty() && starts[starts.size() - 1] > at) starts.truncate(starts.size() - 1);
      p_ = at;
    };
    for (;;) {
      const char* q = next;
      if (q == nullptr) {
        q = p;
        if (q == end || *q != ',') break;
        ++q;
        for (;;) {
          q += end - q >= 8 ? leading_blanks(q) : 0;
          while (q < end && (*q == ' ' || *q == '\t')) ++q;
          if (q < end && *q == '\n') {
            ++q;
            data_->line_starts.push_back(static_cast<std::uint32_t>(q - base));
            continue;
          }
          break;
        }
        if (q == end || *q != '{') return stop();
      }
      if (scratch_values_.size() - list_mark >= limits_.max_table_entries) return stop();
      if (windows_) {
        if (const char* after = read_windowed_records(q, next)) {
          p = after;
          continue;
        }
      }
      p_ = static_cast<std::size_t>(q - base) + 1;
      std::int32_t index = 0;
      if (!read_compact_integer_list(index)) return stop();
      scratch_values_.push_back(make_raw(ConfigValue::Kind::table, static_cast<std::uint32_t>(q - base), index));
      p = base + p_;
      next = nullptr;
    }
    p_ = static_cast<std::size_t>(p - base);
  }

  // A nested table in the compact layout, read without the general field machinery; false leaves p_ unchanged.
  bool parse_compact_record(std::uint32_t depth, std::size_t list_mark) {
    if (text_[p_] != '{' || depth + 1 > limits_.max_depth) return false;
    if (scratch_values_.size() - list_mark >= limits_.max_table_entries) return false;
    const std::size_t open = p_;
    ++p_;
    std::int32_t index = 0;
    if (!read_compact_integer_list(index)) {
      p_ = open;
      return false;
    }
    scratch_values_.push_back(make_raw(ConfigValue::Kind::table, static_cast<std::uint32_t>(open), index));
    return true;
  }

  // The integers of a compact record one by one, for a record of other than four.
  [[gnu::always_inline]] static void read_integers(const char* r, const detail::RecordShape& shape, std::uint32_t at,
                                                   RawValue*& values) noexcept {
    std::uint32_t s = shape.starts, e = shape.ends;
    do {
      const int start = std::countr_zero(s);
      const int stop = std::countr_zero(e);
      const int sign = r[start] == '-';
      // At most seven digits: the magnitude fits, and so does its negation.
      const std::uint32_t magnitude = digits_value_before(r + stop, stop - start - sign);
      const auto neg = static_cast<std::uint32_t>(sign);
      *values++ = {at + static_cast<std::uint32_t>(start), static_cast<std::int32_t>((magnitude ^ (0u - neg)) + neg)};
      s &= s - 1;
      e &= e - 1;
    } while (s != 0);
  }

  // Compact records from the '{' at `q` on, each read from the window of bytes after its '{', which also shows the
  // way to the next one: no branch on digits, and the arrays' ends kept in registers. Gives the end of the last
  // record taken, or nothing when the first is not one to take this way. `next` gets the '{' after the last one
  // when its window showed it, with the line starts before it recorded; nothing otherwise. Only for limits that
  // no table of this text can reach, so that no count needs checking here.
  REEF_AVX2 const char* read_windowed_records(const char* q, const char*& next) {
    auto& d = *data_;
    const char* const base = text_.data();
    const char* const last_window = base + text_.size() - detail::kRecordWindowReach;
    const auto keyed_begin = static_cast<std::uint32_t>(d.keyed.size());
    RawValue* const values_base = d.values.data();
    RawValue* values = d.values.tail();
    RawTable* const tables_base = d.tables.data();
    RawTable* tables = d.tables.tail();
    std::uint32_t* line_starts = d.line_starts.tail();
    const char* after = nullptr;
    // An integer is read with the eight bytes before its end, which lie in the text once it begins 8 bytes in.
    if (q - base < 8) return nullptr;
    // Each record is a table, and the tables' array holds every table of the text: a bound on the entries this
    // adds to the open list, which is made room for once so that each is written without a check.
    const std::size_t list_mark = scratch_values_.size();
    scratch_values_.resize(list_mark + (d.tables.capacity() - d.tables.size()));
    RawValue* list = scratch_values_.data() + list_mark;
    RawValue* const list_begin = list;
    while (q != nullptr && q < last_window) {
      const char* const r = q + 1;
      const detail::RecordShape shape = detail::record_shape(r);
      if (shape.close == 0) break;
      const auto at = static_cast<std::uint32_t>(r - base);
      RawValue* const first = values;
      if (std::popcount(shape.starts) == 4) [[likely]] {
        detail::read_four_integers(r, shape, at, values);
        values += 4;
      } else {
        read_integers(r, shape, at, values);
      }
      *tables = {static_cast<std::uint32_t>(first - values_base), static_cast<std::uint32_t>(values - first),
                 keyed_begin, 0};
      *list++ = make_raw(ConfigValue::Kind::table, at - 1, static_cast<std::int32_t>(tables - tables_base));
      ++tables;
      after = r + shape.close + 1;
      q = nullptr;
      if (shape.next != 0) {
        // Mostly one line feed, the one of the record layout: that one is written without a loop.
        std::uint32_t f = shape.line_feeds;
        *line_starts = at + static_cast<std::uint32_t>(std::countr_zero(f)) + 1;
        line_starts += f != 0;
        for (f &= f - 1; f != 0; f &= f - 1) *line_starts++ = at + std::countr_zero(f) + 1;
        q = r + shape.next;
      }
    }
    scratch_values_.resize(list_mark + static_cast<std::size_t>(list - list_begin));
    d.values.commit(values);
    d.tables.commit(tables);
    d.line_starts.commit(line_starts);
    next = after != nullptr ? q : nullptr;
    return after;
  }

  // The fast path for the common record layout: integers of up to seven digits and commas with nothing between
  // them, as in "{-336,47,90,-2}". Such a table holds no nested table, so its values go straight to their final
  // place. Anything else (a blank, a comment, a leading zero, a long number, the last few bytes of the text) leaves
  // p_ where it was for the general path, which also produces every error message.
  bool read_compact_integer_list(std::int32_t& out) {
    auto& values = data_->values;
    const std::size_t begin = values.size();
    const char* const base = text_.data();
    const char* const end = base + text_.size();
    const char* p = base + p_;
    for (;;) {
      if (end - p < 16) break;  // a sign, eight digits and a separator always fit below
      const char* const start = p;
      const bool negative = *p == '-';
      p += negative;
      std::uint32_t magnitude = 0;
      const int n = leading_digits(p, magnitude);
      if (n == 0 || n == 8 || (n > 1 && *p == '0')) break;
      p += n;
      // Seven digits cannot overflow 32 bits.
      const auto v = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude) : magnitude);
      // The arena holds one value per ',' or '}' in the text: a value goes in only once its separator is seen.
      const char c = *p++;
      if (c != ',' && c != '}') break;
      values.push_back(make_raw(ConfigValue::Kind::integer, static_cast<std::uint32_t>(start - base), v));
      if (c == ',') {
        if (*p != '}') continue;
        ++p;
      }
      return finish_compact(begin, p, out);
    }
    values.truncate(begin);
    return false;
  }

  bool finish_compact(std::size_t begin, const char* p, std::int32_t& out) {
    auto& d = *data_;
    if (d.values.size() - begin > limits_.max_table_entries) {
      d.values.truncate(begin);
      return false;  // the general path reports the limit
    }
    p_ = static_cast<std::size_t>(p - text_.data());
    out = static_cast<std::int32_t>(d.tables.size());
    d.tables.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(d.values.size() - begin),
                        static_cast<std::uint32_t>(d.keyed.size()), 0});
    return true;
  }

  bool unclosed(std::size_t open) { return expected("'}' to close '{' at " + pos_string(open), p_); }

  bool parse_field(std::uint32_t depth, std::size_t list_mark, std::size_t keyed_mark) {
    const char c = text_[p_];
    if (c == '[') return parse_bracketed_field(depth, keyed_mark);
    if (is_letter(c)) {
      // A name followed by '=' is a named field; a name anywhere else is not a value.
      const std::size_t start = p_;
      const std::string_view name = take_word();
      if (name == "local" || name == "return") {
        p_ = start;
        return expected("a field", start);
      }
      if (!skip_space()) return false;
      if (!at('=')) {
        return fail(start, "expected a value, saw name '" + std::string(name.substr(0, 40)) +
                               "': a name stands only before '=' in a named field");
      }
      ++p_;
      const std::uint32_t key = add_text(name);
      return parse_keyed_value(depth, keyed_mark, key, start);
    }
    RawValue v{};
    if (!parse_value(depth, v)) return false;
    if (scratch_values_.size() - list_mark >= limits_.max_table_entries) return too_many(p_);
    scratch_values_.push_back(v);
    return true;
  }

  bool parse_bracketed_field(std::uint32_t depth, std::size_t keyed_mark) {
    const std::size_t open = p_;
    ++p_;
    if (!skip_space()) return false;
    if (!at('"')) return expected("a text key after '['", p_);
    const std::size_t key_at = p_;
    std::uint32_t key = 0;
    if (!read_text(key) || !skip_space()) return false;
    if (!at(']')) return expected("']' to close '[' at " + pos_string(open), p_);
    ++p_;
    if (!skip_space() || !expect_char('=')) return false;
    return parse_keyed_value(depth, keyed_mark, key, key_at);
  }

  bool parse_keyed_value(std::uint32_t depth, std::size_t keyed_mark, std::uint32_t key, std::size_t key_at) {
    if (!skip_space()) return false;
    RawValue v{};
    if (!parse_value(depth, v)) return false;
    if (scratch_keyed_.size() - keyed_mark >= limits_.max_table_entries) return too_many(key_at);
    scratch_keyed_.push_back({{key, v}, static_cast<std::uint32_t>(key_at)});
    return true;
  }

  bool too_many(std::size_t offset) {
    return fail(offset, "table holds more than the limit of " + std::to_string(limits_.max_table_entries) + " fields",
                ErrorKind::limit);
  }

  bool parse_value(std::uint32_t depth, RawValue& out) {
    if (p_ >= text_.size()) return expected("a value", p_);
    const auto offset = static_cast<std::uint32_t>(p_);
    const char c = text_[p_];
    if (c == '-' || is_digit(c)) {
      std::int32_t v = 0;
      if (!read_integer(v)) return false;
      out = make_raw(ConfigValue::Kind::integer, offset, v);
      return true;
    }
    if (c == '"') {
      std::uint32_t index = 0;
      if (!read_text(index)) return false;
      out = make_raw(ConfigValue::Kind::text, offset, static_cast<std::int32_t>(index));
      return true;
    }
    if (c == '{') {
      std::int32_t index = 0;
      if (!parse_table(depth + 1, index)) return false;
      out = make_raw(ConfigValue::Kind::table, offset, index);
      return true;
    }
    if (c == '\'') return fail(p_, "texts are written in double quotes");
    if (c == '+') return fail(p_, "an integer may not have a plus sign");
    if (c == '.') return fail(p_, "only whole numbers are allowed, no fraction");
    return expected("a value", p_);
  }

  bool close_table(std::size_t list_mark, std::size_t keyed_mark, std::int32_t& out) {
    auto& d = *data_;
    RawTable t{};
    t.list_begin = static_cast<std::uint32_t>(d.values.size());
    t.list_size = static_cast<std::uint32_t>(scratch_values_.size() - list_mark);
    d.values.append(scratch_values_.data() + list_mark, scratch_values_.size() - list_mark);
    scratch_values_.resize(list_mark);

    const auto kb = scratch_keyed_.begin() + static_cast<std::ptrdiff_t>(keyed_mark);
    std::sort(kb, scratch_keyed_.end(), [&d](const PendingKeyed& a, const PendingKeyed& b) {
      const std::string_view ka = d.text(a.keyed.key), kb2 = d.text(b.keyed.key);
      return ka != kb2 ? ka < kb2 : a.key_offset < b.key_offset;
    });
    for (auto it = kb; it != scratch_keyed_.end() && it + 1 != scratch_keyed_.end(); ++it) {
      if (d.text(it->keyed.key) == d.text((it + 1)->keyed.key)) {
        return fail((it + 1)->key_offset, "key '" + std::string(d.text(it->keyed.key)) +
                                              "' stands twice in one table (first at " + pos_string(it->key_offset) +
                                              ")");
      }
    }
    t.keyed_begin = static_cast<std::uint32_t>(d.keyed.size());
    t.keyed_size = static_cast<std::uint32_t>(scratch_keyed_.size() - keyed_mark);
    for (auto it = kb; it != scratch_keyed_.end(); ++it) d.keyed.push_back(it->keyed);
    scratch_keyed_.resize(keyed_mark);

    out = static_cast<std::int32_t>(d.tables.size());
    d.tables.push_back(t);
    return true;
  }

  std::string_view text_;
  const ReaderLimits& limits_;
  std::shared_ptr<detail::ModuleData> data_;
  std::size_t p_ = 0;
  std::optional<Error> error_;
  std::vector<RawValue, detail::UninitialisedAllocator<RawValue>> scratch_values_;
  std::vector<PendingKeyed> scratch_keyed_;
  // Records are read window by window where the processor allows and no table of the text can reach the
  // entry limit (a table has fewer entries than the text has bytes).
  const bool windows_ = detail::has_avx2() && limits_.max_table_entries >= text_.size();
  bool global_form_ = false;
  std::int32_t root_table_ = 0;
  std::uint32_t root_offset_ = 0;
};

}  // namespace

Result<ModuleResult> read_module(std::string_view module_path, std::string_view text, const ReaderLimits& limits) {
  // Offsets are packed into 30 bits; the module-size limit keeps every offset inside that.
  ReaderLimits bounded = limits;
  bounded.max_module_bytes = std::min<std::size_t>(bounded.max_module_bytes, detail::kOffsetMask);
  return Parser(module_path, text, bounded).run();
}

}  // namespace reef
