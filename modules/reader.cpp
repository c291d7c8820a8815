#include <reef/modules/reader.hpp>

#include <algorithm>
#include <cstring>
#include <string>

#include "modules/excerpt.hpp"
#include "modules/fast_path/record_reader.hpp"
#include "modules/interpreter_limits.hpp"
#include "modules/module_data.hpp"
#include "modules/reserved_words.hpp"
#include "modules/fast_path/structure_count.hpp"
#include "modules/utf8.hpp"

namespace reef {
namespace {

using detail::RawKeyed;
using detail::RawTable;
using detail::RawText;
using detail::RawValue;
using detail::make_raw;

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool is_letter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_name_char(char c) noexcept { return is_letter(c) || is_digit(c) || c == '_'; }

using detail::is_reserved;

// A keyed field while its table is still open: the key's own offset is kept for the duplicate-key message.
struct PendingKeyed {
  RawKeyed keyed;
  std::uint32_t key_offset;
};

// The lists of the tables still open while a module is read. Kept by each thread from one module to the next, so
// that reading many modules does not ask the system for fresh memory, and touch it anew, every time.
struct Scratch {
  detail::OpenList values;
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
      : text_(text),
        limits_(limits),
        data_(std::make_shared<detail::ModuleData>()),
        records_(text, *data_, scratch_values_, limits) {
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
    // What the notation allows but an interpreter a game may load the module with cannot load is refused too.
    if (auto breach = detail::check_interpreter_limits(*data_, static_cast<std::uint32_t>(root_table_), root_offset_,
                                                       global_form_, deepest_)) {
      return Error{ErrorKind::limit, data_->module_path, pos_at(breach->offset), std::move(breach->message)};
    }
    return finish();
  }

 private:
  // Upper bounds for every array, so that nothing reallocates while reading and almost no slack is held after.
  void reserve_arena() {
    StructureCount count = count_structure(text_, limits_.records == RecordPath::vector);
    // Every table opens with '{', every stored value is followed by ',' or '}', every line but the first follows a
    // line feed: upper bounds, so the arrays never grow. Braces and commas in comments and texts count too, so a
    // module whose counts ask for far more than the layout of real records needs is counted again, by what it can
    // really hold.
    const std::size_t asked = count.open_braces * sizeof(detail::RawTable) + count.separators * sizeof(RawValue);
    if (asked > 4 * text_.size() + (std::size_t{1} << 20)) count = count_reachable_structure(text_, limits_.max_depth);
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
      if (is_reserved(word)) return "keyword '" + std::string(word) + "'";
      return "name '" + excerpt(word) + "'";
    }
    if (is_digit(c) || (c == '-' && offset + 1 < text_.size() && is_digit(text_[offset + 1]))) {
      std::size_t end = offset + 1;
      while (end < text_.size() && is_digit(text_[end])) ++end;
      return "integer " + excerpt(text_.substr(offset, end - offset), 24);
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
    return check_name(out, start, what);
  }

  // A name stands where `what` is expected: no reserved word, and no longer than a key may be.
  bool check_name(std::string_view name, std::size_t at, std::string_view what) {
    if (is_reserved(name)) {
      p_ = at;
      return fail(at, "expected " + std::string(what) + ", saw keyword '" + std::string(name) +
                          "': a reserved word is no name");
    }
    if (name.size() > limits_.max_text_bytes) {
      return fail(at,
                  "name of " + std::to_string(name.size()) + " bytes exceeds the limit of " +
                      std::to_string(limits_.max_text_bytes) + " bytes",
                  ErrorKind::limit);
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
                  "integer " + excerpt(text_.substr(start, p_ - start), 24) +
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
      if (!check_name(word, first, "'local' or a global name")) return false;
      global_form_ = true;
      data_->global_name = std::string(word);
    }
    if (!skip_space() || !expect_char('=') || !skip_space()) return false;
    if (!at('{')) return expected("'{' to begin the module's table", p_);
    root_offset_ = static_cast<std::uint32_t>(p_);
    if (!parse_table(1, root_table_)) return false;
    if (!skip_space()) return false;
    if (!global_form_) {
      const std::string local = excerpt(local_name);
      if (p_ >= text_.size()) return expected("'return " + local + "'", p_);
      const std::size_t ret = p_;
      if (!is_letter(text_[p_]) || take_word() != "return") {
        p_ = ret;
        return expected("'return " + local + "'", ret);
      }
      if (!skip_space()) return false;
      const std::size_t name_at = p_;
      std::string_view returned;
      if (p_ >= text_.size() || !is_letter(text_[p_])) return expected("'" + local + "'", p_);
      returned = take_word();
      if (returned != local_name) {
        p_ = name_at;
        return expected("'" + local + "' (the name after 'local')", name_at);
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
    deepest_ = std::max(deepest_, depth + 1);  // the records the fast path may take in here stand one deeper
    // Compact records, a table that is one and fields that are, go by the fast path where it can take them;
    // whatever it leaves, the grammar below reads.
    if (records_.table(p_, out)) return true;
    const std::size_t list_mark = scratch_values_.size();
    const std::size_t keyed_mark = scratch_keyed_.size();
    // Fields of both parts count toward the limit: the open list is full once it holds what the keyed part leaves.
    const auto list_full = [&] { return list_mark + limits_.max_table_entries - (scratch_keyed_.size() - keyed_mark); };
    if (!skip_space()) return false;
    if (at('}')) return fail(p_, "expected a field, saw '}': a table holds at least one field");
    for (;;) {
      if (p_ >= text_.size()) return unclosed(open);
      if (!records_.record(p_, depth, list_full()) && !parse_field(depth, list_mark, keyed_mark)) return false;
      records_.record_run(p_, depth, list_full());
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

  bool unclosed(std::size_t open) { return expected("'}' to close '{' at " + pos_string(open), p_); }

  bool parse_field(std::uint32_t depth, std::size_t list_mark, std::size_t keyed_mark) {
    const char c = text_[p_];
    if (c == '[') return parse_bracketed_field(depth, list_mark, keyed_mark);
    if (is_letter(c)) {
      // A name followed by '=' is a named field; a name anywhere else is not a value.
      const std::size_t start = p_;
      const std::string_view name = take_word();
      if (!skip_space()) return false;
      if (is_reserved(name)) {
        if (!at('=')) return expected("a field", start);
        return fail(start, "expected a field, saw keyword '" + std::string(name) +
                               "': a reserved word is no name (a key of that text is written [\"" +
                               std::string(name) + "\"])");
      }
      if (!at('=')) {
        return fail(start, "expected a value, saw name '" + excerpt(name) +
                               "': a name stands only before '=' in a named field");
      }
      if (!check_name(name, start, "a key")) return false;
      ++p_;
      const std::uint32_t key = add_text(name);
      return parse_keyed_value(depth, list_mark, keyed_mark, key, start);
    }
    RawValue v{};
    if (!parse_value(depth, v)) return false;
    if (fields(list_mark, keyed_mark) >= limits_.max_table_entries) return too_many(p_);
    scratch_values_.push_back(v);
    return true;
  }

  bool parse_bracketed_field(std::uint32_t depth, std::size_t list_mark, std::size_t keyed_mark) {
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
    return parse_keyed_value(depth, list_mark, keyed_mark, key, key_at);
  }

  bool parse_keyed_value(std::uint32_t depth, std::size_t list_mark, std::size_t keyed_mark, std::uint32_t key,
                         std::size_t key_at) {
    if (!skip_space()) return false;
    RawValue v{};
    if (!parse_value(depth, v)) return false;
    if (fields(list_mark, keyed_mark) >= limits_.max_table_entries) return too_many(key_at);
    scratch_keyed_.push_back({{key, v}, static_cast<std::uint32_t>(key_at)});
    return true;
  }

  // The fields of the open table so far, of both parts.
  std::size_t fields(std::size_t list_mark, std::size_t keyed_mark) const noexcept {
    return (scratch_values_.size() - list_mark) + (scratch_keyed_.size() - keyed_mark);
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
        return fail((it + 1)->key_offset, "key '" + excerpt(d.text(it->keyed.key)) +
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
  detail::OpenList scratch_values_;
  std::vector<PendingKeyed> scratch_keyed_;
  detail::RecordReader records_;
  bool global_form_ = false;
  std::int32_t root_table_ = 0;
  std::uint32_t root_offset_ = 0;
  std::uint32_t deepest_ = 0;  // no table nests deeper, the root being 1
};

}  // namespace

std::string_view ModuleResult::module_path() const noexcept { return data_->module_path; }

std::size_t ModuleResult::bytes_held() const noexcept { return data_->bytes_held(); }

Result<ModuleResult> read_module(std::string_view module_path, std::string_view text, const ReaderLimits& limits) {
  // Offsets are packed into 30 bits; the module-size limit keeps every offset inside that.
  ReaderLimits bounded = limits;
  bounded.max_module_bytes = std::min<std::size_t>(bounded.max_module_bytes, detail::kOffsetMask);
  // A table has fewer entries than its text has bytes, so this bounds nothing, and counts of entries stay far
  // from overflowing.
  bounded.max_table_entries = std::min(bounded.max_table_entries, bounded.max_module_bytes);
  bounded.max_depth = std::min(bounded.max_depth, kMaxNestingDepth);
  return without_bad_alloc(module_path, [&] { return Parser(module_path, text, bounded).run(); });
}

}  // namespace reef
