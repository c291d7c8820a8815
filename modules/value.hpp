#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modules/fast_path/integer_row.hpp"
#include "modules/fixed_array.hpp"
#include "modules/result.hpp"

namespace reef {

class ConfigTable;

namespace detail {

// The value tree of one module lives in a handful of flat arrays, so that a track record costs a few dozen bytes
// instead of a few heap nodes. Values and tables refer to each other by index; the views below add the arena pointer.
struct RawValue {
  std::uint32_t offset_kind;  // kind in the top two bits, byte offset of the value's first character below them
  std::int32_t payload;       // the integer, the index of a text, or the index of a table
};
struct RawTable {
  std::uint32_t list_begin, list_size;    // into ModuleData::values
  std::uint32_t keyed_begin, keyed_size;  // into ModuleData::keyed, sorted by key bytes
};
struct RawKeyed {
  std::uint32_t key;  // text index
  RawValue value;
};
struct RawText {
  std::uint32_t begin, size;  // into ModuleData::chars
};

inline constexpr std::uint32_t kOffsetBits = 30;
inline constexpr std::uint32_t kOffsetMask = (1u << kOffsetBits) - 1;

struct ModuleData {
  std::string module_path;
  std::string global_name;  // for a module in the global-assignment form
  FixedArray<RawValue> values;
  FixedArray<RawTable> tables;
  std::vector<RawKeyed> keyed;
  std::vector<RawText> texts;
  std::string chars;
  FixedArray<std::uint32_t> line_starts;  // byte offset of each line's first character; line 1 starts at 0

  std::string_view text(std::uint32_t index) const noexcept {
    const RawText t = texts[index];
    return {chars.data() + t.begin, t.size};
  }
  SourcePos pos_of(std::uint32_t offset) const noexcept;
  std::size_t bytes_held() const noexcept;
};

}  // namespace detail

/// One value of a read module: an integer, a text or a table. A cheap view into the module's arena.
class ConfigValue {
 public:
  enum class Kind : std::uint8_t { integer, text, table };  // integer must stay 0: see ConfigTable::integers

  /// The kind the value was written in; nothing is ever converted.
  Kind kind() const noexcept { return static_cast<Kind>(raw_.offset_kind >> detail::kOffsetBits); }
  /// The integer, or nothing when the value is of another kind.
  std::optional<std::int32_t> as_integer() const noexcept {
    if (kind() != Kind::integer) return std::nullopt;
    return raw_.payload;
  }
  /// The text's bytes as they stood between the quotes, or nothing when the value is of another kind.
  std::optional<std::string_view> as_text() const noexcept {
    if (kind() != Kind::text) return std::nullopt;
    return data_->text(static_cast<std::uint32_t>(raw_.payload));
  }
  /// The table, or nothing when the value is of another kind.
  std::optional<ConfigTable> as_table() const noexcept;
  /// Where the value begins in its module.
  SourcePos pos() const noexcept { return data_->pos_of(raw_.offset_kind & detail::kOffsetMask); }
  /// The module path of the module the value was read from.
  std::string_view module_path() const noexcept { return data_->module_path; }

  ConfigValue(const detail::ModuleData* data, detail::RawValue raw) noexcept : data_(data), raw_(raw) {}

 private:
  const detail::ModuleData* data_;
  detail::RawValue raw_;
};

/// "integer", "text" or "table", for messages.
std::string_view kind_name(ConfigValue::Kind kind) noexcept;

/// A table of a read module: a list part (positions from 1) and a keyed part (text keys). A cheap view.
class ConfigTable {
 public:
  /// One entry of the keyed part.
  struct Field {
    std::string_view key;
    ConfigValue value;
  };

  /// Number of values in the list part.
  std::size_t size() const noexcept { return raw().list_size; }
  /// The value at `position` (1 to `size()`), or nothing outside the list part.
  std::optional<ConfigValue> at(std::size_t position) const noexcept {
    if (position == 0 || position > size()) return std::nullopt;
    return ConfigValue(data_, data_->values[raw().list_begin + position - 1]);
  }
  /// The value under `key`, or nothing when the key is absent. A numbered key is looked up by its decimal text.
  std::optional<ConfigValue> find(std::string_view key) const noexcept;
  /// Number of entries in the keyed part.
  std::size_t keyed_size() const noexcept { return raw().keyed_size; }
  /// Entry `index` (0 to `keyed_size()` - 1) of the keyed part; the order is by key bytes, not that of the module.
  Field field(std::size_t index) const noexcept {
    const detail::RawKeyed& k = data_->keyed[raw().keyed_begin + index];
    return {data_->text(k.key), ConfigValue(data_, k.value)};
  }
  /// The keys of the keyed part, in key-byte order.
  std::vector<std::string_view> keys() const;
  /// When the table is exactly `out.size()` integers in its list part and has no keyed part, copies them to `out`
  /// and gives true; otherwise gives false (and `out` holds nothing meaningful). One pass, for bulk readers such as
  /// track records; the per-value accessors above say what is wrong when this gives false.
  bool integers(std::span<std::int32_t> out) const noexcept {
    const detail::RawTable& t = raw();
    if (t.list_size != out.size() || t.keyed_size != 0) return false;
    return copy_integers(&data_->values[t.list_begin], out.size(), out.data());
  }
  /// When every entry of the list part is a table as `integers` above takes it (exactly `N` integers, no keyed
  /// part) and this table has no keyed part either, calls `row` with each entry's integers in order and gives true.
  /// Otherwise gives false as soon as it meets the first entry that is not, after the calls for the entries before
  /// it. One pass over the arena, for bulk readers such as tracks of four-integer records.
  template <std::size_t N, class Row>
  bool integer_rows(Row&& row) const {
    const detail::RawTable& t = raw();
    if (t.keyed_size != 0) return false;
    const detail::RawValue* entry = data_->values.data() + t.list_begin;
    const detail::RawValue* const values = data_->values.data();
    const detail::RawTable* const tables = data_->tables.data();
    constexpr auto table_kind = static_cast<std::uint32_t>(ConfigValue::Kind::table);
    for (const detail::RawValue* const last = entry + t.list_size; entry != last; ++entry) {
      if (entry->offset_kind >> detail::kOffsetBits != table_kind) return false;
      const detail::RawTable& r = tables[entry->payload];
      if (r.list_size != N || r.keyed_size != 0) return false;
      const detail::RawValue* v = values + r.list_begin;
      std::int32_t fields[N];
      if constexpr (N == 4 && detail::kHasFourIntegersKernel && sizeof(detail::RawValue) == 8) {
        static_assert(detail::kOffsetBits == 30, "a kind is the top two bits of its word");
        if (!detail::four_integers(v, fields)) return false;
        row(fields);
        continue;
      }
      if (!copy_integers(v, N, fields)) return false;
      row(fields);
    }
    return true;
  }
  /// Where the table's opening brace stands.
  SourcePos pos() const noexcept { return data_->pos_of(offset_); }
  /// The module path of the module the table was read from.
  std::string_view module_path() const noexcept { return data_->module_path; }

  ConfigTable(const detail::ModuleData* data, std::uint32_t index, std::uint32_t offset) noexcept
      : data_(data), index_(index), offset_(offset) {}

 private:
  const detail::RawTable& raw() const noexcept { return data_->tables[index_]; }
  // Copies the payloads of the `n` values at `v` to `out`; true when every one is an integer.
  static bool copy_integers(const detail::RawValue* v, std::size_t n, std::int32_t* out) noexcept {
    std::uint32_t kinds = 0;  // integer is kind 0: any other kind leaves bits above the offsets
    for (std::size_t k = 0; k < n; ++k) {
      kinds |= v[k].offset_kind;
      out[k] = v[k].payload;
    }
    return kinds >> detail::kOffsetBits == 0;
  }

  const detail::ModuleData* data_;
  std::uint32_t index_;
  std::uint32_t offset_;
};

inline std::optional<ConfigTable> ConfigValue::as_table() const noexcept {
  if (kind() != Kind::table) return std::nullopt;
  return ConfigTable(data_, static_cast<std::uint32_t>(raw_.payload), raw_.offset_kind & detail::kOffsetMask);
}

}  // namespace reef
