#include "modules/fast_path/record_reader.hpp"

#include <bit>
#include <cstring>

#include "modules/fast_path/kernel_set.hpp"
#include "modules/fast_path/words.hpp"

namespace reef::detail {

RecordReader::RecordReader(std::string_view text, ModuleData& data, OpenList& open,
                           const ReaderLimits& limits) noexcept
    : text_(text),
      data_(data),
      open_(open),
      limits_(limits),
      kernels_(limits.records == RecordPath::grammar ? nullptr
               : limits.records == RecordPath::plain ? &portable_kernels()
                                                     : &chosen_kernels()) {}

bool RecordReader::table(std::size_t& p, std::int32_t& out) { return kernels_ != nullptr && integer_list(p, out); }

bool RecordReader::record(std::size_t& p, std::uint32_t depth, std::size_t full) {
  if (kernels_ == nullptr || text_[p] != '{' || depth + 1 > limits_.max_depth || open_.size() >= full) return false;
  std::size_t after = p + 1;
  std::int32_t index = 0;
  if (!integer_list(after, index)) return false;
  open_.push_back(make_raw(ConfigValue::Kind::table, static_cast<std::uint32_t>(p), index));
  p = after;
  return true;
}

namespace {

// Whether the seven bytes at `p` are ",\n    {"; the eight bytes at `p` must be readable.
inline bool starts_next_line(const char* p) noexcept {
  if constexpr (std::endian::native != std::endian::little) {
    return std::memcmp(p, ",\n    {", 7) == 0;
  } else {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return (w & 0x00FFFFFFFFFFFFFFULL) == 0x7B202020200A2CULL;
  }
}

}  // namespace

const char* RecordReader::skip_gap(const char* q, const char* end, const char* base) {
  for (;;) {
    q += end - q >= 8 ? leading_blanks(q) : 0;
    while (q < end && (*q == ' ' || *q == '\t')) ++q;
    if (q < end && *q == '\n') {
      ++q;
      data_.line_starts.push_back(static_cast<std::uint32_t>(q - base));
      continue;
    }
    return q;
  }
}

void RecordReader::record_run(std::size_t& at, std::uint32_t depth, std::size_t full) {
  if (kernels_ == nullptr || depth + 1 > limits_.max_depth) return;
  const char* const base = text_.data();
  const char* const end = base + text_.size();
  const char* p = base + at;   // after the last field read
  const char* next = nullptr;  // the next record's '{' when the last record's window showed it
  // Leaves the comma and the blanks after `p` to the grammar; the line starts it passes again are recorded again,
  // so the ones recorded beyond `p` are taken back.
  const auto stop = [&] {
    auto& starts = data_.line_starts;
    at = static_cast<std::size_t>(p - base);
    while (!starts.empty() && starts[starts.size() - 1] > at) starts.truncate(starts.size() - 1);
  };
  for (;;) {
    const char* q = next;
    if (q == nullptr) {
      q = p;
      if (end - q >= 8 && starts_next_line(q)) {
        // The way the track layout goes on to the next record, a record to a line indented by four.
        data_.line_starts.push_back(static_cast<std::uint32_t>(q + 2 - base));
        q += 6;
      } else {
        if (q == end || *q != ',') break;
        ++q;
        q = skip_gap(q, end, base);
        if (q == end || *q != '{') return stop();
      }
    }
    if (open_.size() >= full) return stop();
    if (const char* after = kernels_->records(*this, q, next, full)) {
      p = after;
      continue;
    }
    std::size_t after = static_cast<std::size_t>(q - base) + 1;
    std::int32_t index = 0;
    if (!integer_list(after, index)) return stop();
    open_.push_back(make_raw(ConfigValue::Kind::table, static_cast<std::uint32_t>(q - base), index));
    p = base + after;
    next = nullptr;
  }
  at = static_cast<std::size_t>(p - base);
}

namespace {

// The bytes from a field's start that reading it may look at.
constexpr std::size_t kFieldReach = 16;

// The integers of the compact record whose first field is at `p`, one by one: integers of up to seven digits and
// commas with nothing between them, stored from `values` on. Gives the byte after its '}', with `values` past the
// last one, or nothing, with `values` as it was, for anything else (a blank, a comment, a leading zero, a long
// number, the last few bytes of the text). Values are written past the arena's end and taken in by the caller only
// once the whole record is: the arena holds one value per ',' or '}' in the text, and a value is written only once
// its separator is seen. `last` is the last byte at which the kFieldReach bytes a field may look at lie in the text.
[[gnu::always_inline]] inline const char* compact_record(const char* p, const char* last, const char* base,
                                                         RawValue*& values) noexcept {
  // The least value of each number of digits without a leading zero; none, or eight, is none to take.
  static constexpr std::uint64_t kLeast[9] = {1, 0, 10, 100, 1000, 10000, 100000, 1000000, 1ULL << 32};
  RawValue* value = values;
  for (;;) {
    if (p > last) return nullptr;  // a sign, eight digits and a separator always fit below
    const int negative = *p == '-';
    const char* const digits = p + negative;
    int n = 0;
    std::uint32_t magnitude = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::uint64_t w, digit_values;
      std::memcpy(&w, digits, 8);
      const int bit = leading_digits(w, digit_values);
      n = bit >> 3;
      magnitude = leading_digits_value(digit_values, bit);
    } else {
      while (n < 8 && digits[n] >= '0' && digits[n] <= '9') {
        magnitude = magnitude * 10 + static_cast<std::uint32_t>(digits[n++] - '0');
      }
    }
    if (magnitude < kLeast[n]) return nullptr;  // no digit, or a leading zero
    // Seven digits cannot overflow 32 bits, nor their negation.
    const RawValue read = make_raw(ConfigValue::Kind::integer, static_cast<std::uint32_t>(p - base),
                                   static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude));
    const char c = digits[n];
    p = digits + n + 1;
    if (c == ',') {
      *value++ = read;
      if (*p != '}') continue;
      ++p;
      break;
    }
    if (c != '}') return nullptr;
    *value++ = read;
    break;
  }
  values = value;
  return p;
}

}  // namespace

// One compact record at `at`, its values stored and its table added.
bool RecordReader::integer_list(std::size_t& at, std::int32_t& out) {
  auto& values = data_.values;
  RawValue* const first = values.tail();
  RawValue* value = first;
  const char* const base = text_.data();
  if (text_.size() < kFieldReach) return false;
  const char* const p = compact_record(base + at, base + text_.size() - kFieldReach, base, value);
  if (p == nullptr) return false;
  const auto count = static_cast<std::size_t>(value - first);
  if (count > limits_.max_table_entries) return false;  // the grammar reports the limit
  values.commit(value);
  at = static_cast<std::size_t>(p - base);
  out = static_cast<std::int32_t>(data_.tables.size());
  data_.tables.push_back({static_cast<std::uint32_t>(first - values.data()), static_cast<std::uint32_t>(count),
                          static_cast<std::uint32_t>(data_.keyed.size()), 0});
  return true;
}

RecordReader::ListRoom RecordReader::reserve_run(std::size_t full) {
  const std::size_t mark = open_.size();
  const std::size_t room = std::min(data_.tables.capacity() - data_.tables.size(), full - mark);
  open_.resize(mark + room);
  RawValue* const begin = open_.data() + mark;
  return {mark, begin, begin + room};
}

void RecordReader::commit_run(ListRoom room, const RawValue* list, RawValue* values, RawTable* tables,
                              std::uint32_t* line_starts) {
  open_.resize(room.mark + static_cast<std::size_t>(list - room.begin));
  data_.values.commit(values);
  data_.tables.commit(tables);
  data_.line_starts.commit(line_starts);
}

}  // namespace reef::detail
