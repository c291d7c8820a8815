#include "modules/fast_path/record_reader.hpp"

#include <bit>
#include <cstring>

#include "modules/fast_path/record_window.hpp"
#include "modules/fast_path/words.hpp"

namespace reef::detail {

RecordReader::RecordReader(std::string_view text, ModuleData& data, OpenList& open,
                           const ReaderLimits& limits) noexcept
    : text_(text),
      data_(data),
      open_(open),
      limits_(limits),
      on_(limits.records != RecordPath::grammar),
      windows_(limits.records == RecordPath::vector && has_record_kernels()) {}

bool RecordReader::table(std::size_t& p, std::int32_t& out) { return on_ && integer_list(p, out); }

bool RecordReader::record(std::size_t& p, std::uint32_t depth, std::size_t full) {
  if (!on_ || text_[p] != '{' || depth + 1 > limits_.max_depth || open_.size() >= full) return false;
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
  if (!on_ || depth + 1 > limits_.max_depth) return;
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
    if (const char* after = windows_ ? windowed_records(q, next, full) : plain_records(q, next, full)) {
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

[[gnu::always_inline]] inline RecordReader::ListRoom RecordReader::reserve_run(std::size_t full) {
  const std::size_t mark = open_.size();
  const std::size_t room = std::min(data_.tables.capacity() - data_.tables.size(), full - mark);
  open_.resize(mark + room);
  RawValue* const begin = open_.data() + mark;
  return {mark, begin, begin + room};
}

[[gnu::always_inline]] inline void RecordReader::commit_run(ListRoom room, const RawValue* list, RawValue* values, RawTable* tables,
                              std::uint32_t* line_starts) {
  open_.resize(room.mark + static_cast<std::size_t>(list - room.begin));
  data_.values.commit(values);
  data_.tables.commit(tables);
  data_.line_starts.commit(line_starts);
}

// Compact records from the '{' at `q` on in portable code, the arrays' ends kept in registers, and the way from one
// to the next taken at once where it is the track layout's. Gives the end of the last record taken, or nothing when
// the first is not one to take; `next` gets the '{' after the last one when the layout led to it, with the line
// start before it recorded, and nothing otherwise. Stops before the list part holds `full` entries.
const char* RecordReader::plain_records(const char* q, const char*& next, std::size_t full) {
  auto& d = data_;
  const char* const base = text_.data();
  const char* const end = base + text_.size();
  if (text_.size() < kFieldReach) return nullptr;
  const char* const last = end - kFieldReach;
  const auto keyed_begin = static_cast<std::uint32_t>(d.keyed.size());
  RawValue* const values_base = d.values.data();
  RawValue* values = d.values.tail();
  RawTable* const tables_base = d.tables.data();
  RawTable* tables = d.tables.tail();
  std::uint32_t* line_starts = d.line_starts.tail();
  const ListRoom room = reserve_run(full);
  RawValue* list = room.begin;
  const std::size_t most_fields = limits_.max_table_entries;
  const char* after = nullptr;
  bool led_on = false;
  while (list != room.end) {
    RawValue* const first = values;
    const char* const record_end = compact_record(q + 1, last, base, values);
    if (record_end == nullptr || static_cast<std::size_t>(values - first) > most_fields) {
      values = first;
      break;
    }
    *tables = {static_cast<std::uint32_t>(first - values_base), static_cast<std::uint32_t>(values - first),
               keyed_begin, 0};
    *list++ = make_raw(ConfigValue::Kind::table, static_cast<std::uint32_t>(q - base),
                       static_cast<std::int32_t>(tables - tables_base));
    ++tables;
    after = record_end;
    led_on = end - after >= 8 && starts_next_line(after);
    if (!led_on) break;
    *line_starts++ = static_cast<std::uint32_t>(after + 2 - base);
    q = after + 6;
  }
  commit_run(room, list, values, tables, line_starts);
  next = after != nullptr && led_on ? q : nullptr;
  return after;
}

#if REEF_RECORD_KERNELS
namespace {

// The integers of a compact record one by one from its shape, for a record of other than four.
[[gnu::always_inline]] inline void read_integers(const char* r, const RecordShape& shape, std::uint32_t at,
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

}  // namespace
#endif

// Compact records from the '{' at `q` on, each read from the window of bytes after its '{', which also shows the
// way to the next one: no branch on digits, and the arrays' ends kept in registers. Gives the end of the last
// record taken, or nothing when the first is not one to take this way. `next` gets the '{' after the last one
// when its window showed it, with the line starts before it recorded; nothing otherwise. Stops before the list
// part holds `full` entries.
REEF_RECORD_KERNEL const char* RecordReader::windowed_records(const char* q, const char*& next, std::size_t full) {
#if REEF_RECORD_KERNELS
  auto& d = data_;
  const char* const base = text_.data();
  const auto keyed_begin = static_cast<std::uint32_t>(d.keyed.size());
  RawValue* const values_base = d.values.data();
  RawValue* values = d.values.tail();
  RawTable* const tables_base = d.tables.data();
  RawTable* tables = d.tables.tail();
  std::uint32_t* line_starts = d.line_starts.tail();
  const char* after = nullptr;
  // An integer is read with the eight bytes before its end, which lie in the text once it begins 8 bytes in.
  if (q - base < 8 || text_.size() < kRecordWindowReach) return nullptr;
  const char* const last_window = base + text_.size() - kRecordWindowReach;
  const ListRoom room = reserve_run(full);
  RawValue* list = room.begin;
  // A record's window holds at most half as many integers as bytes; only a limit below that needs checking.
  const std::size_t most_fields = limits_.max_table_entries;
  while (q != nullptr && q < last_window && list != room.end) {
    const char* const r = q + 1;
    const RecordShape shape = record_shape(r);
    if (shape.close == 0) break;
    const auto at = static_cast<std::uint32_t>(r - base);
    RawValue* const first = values;
    const int fields = std::popcount(shape.starts);
    if (fields == 4) [[likely]] {
      if (most_fields < 4) break;
      read_four_integers(r, shape, at, values);
      values += 4;
    } else {
      if (static_cast<std::size_t>(fields) > most_fields) break;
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
      for (f &= f - 1; f != 0; f &= f - 1) *line_starts++ = at + static_cast<std::uint32_t>(std::countr_zero(f)) + 1;
      q = r + shape.next;
    }
  }
  commit_run(room, list, values, tables, line_starts);
  next = after != nullptr ? q : nullptr;
  return after;
#else
  (void)q;
  (void)next;
  (void)full;
  return nullptr;
#endif
}

}  // namespace reef::detail
