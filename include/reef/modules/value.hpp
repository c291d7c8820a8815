#pragma once

/// \file
/// The value tree of a read module: integers, texts and tables, as cheap views into the module's own arena.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <reef/modules/result.hpp>

namespace reef {

class ConfigTable;

namespace detail {

struct ModuleData;  // the arena of one read module, private to the reader

// One value of the arena: the views below carry it by value beside the arena pointer.
struct RawValue {
  std::uint32_t offset_kind;  // kind in the top two bits, byte offset of the value's first character below them
  std::int32_t payload;       // the integer, the index of a text, or the index of a table
};

inline constexpr std::uint32_t kOffsetBits = 30;
inline constexpr std::uint32_t kOffsetMask = (1u << kOffsetBits) - 1;

}  // namespace detail

/// One value of a read module: an integer, a text or a table. A cheap view into the module's arena, valid while a
/// ModuleResult of the module lives, and read from any number of threads at once.
class ConfigValue {
 public:
  /// The three kinds a value may be written in.
  enum class Kind : std::uint8_t { integer, text, table };  // integer must stay 0: see ConfigTable::integers

  /// The kind the value was written in; nothing is ever converted.
  Kind kind() const noexcept { return static_cast<Kind>(raw_.offset_kind >> detail::kOffsetBits); }
  /// The integer, or nothing when the value is of another kind.
  std::optional<std::int32_t> as_integer() const noexcept {
    if (kind() != Kind::integer) return std::nullopt;
    return raw_.payload;
  }
  /// The text's bytes as they stood between the quotes, or nothing when the value is of another kind.
  std::optional<std::string_view> as_text() const noexcept;
  /// The table, or nothing when the value is of another kind.
  std::optional<ConfigTable> as_table() const noexcept;
  /// Where the value begins in its module.
  SourcePos pos() const noexcept;
  /// The module path of the module the value was read from.
  std::string_view module_path() const noexcept;

  /// Made by the reader and the tables that hold the value; a game receives values, it does not make them.
  ConfigValue(const detail::ModuleData* data, detail::RawValue raw) noexcept : data_(data), raw_(raw) {}

 private:
  const detail::ModuleData* data_;
  detail::RawValue raw_;
};

/// "integer", "text" or "table", for messages.
std::string_view kind_name(ConfigValue::Kind kind) noexcept;

/// A table of a read module: a list part (positions from 1) and a keyed part (text keys). A cheap view, valid while
/// a ModuleResult of the module lives, and read from any number of threads at once.
class ConfigTable {
 public:
  /// One entry of the keyed part.
  struct Field {
    std::string_view key;  ///< the key's bytes, as written
    ConfigValue value;     ///< the value under it
  };

  /// Number of values in the list part.
  std::size_t size() const noexcept;
  /// The value at `position` (1 to `size()`), or nothing outside the list part.
  std::optional<ConfigValue> at(std::size_t position) const noexcept;
  /// The value under `key`, or nothing when the key is absent. A numbered key is looked up by its decimal text.
  std::optional<ConfigValue> find(std::string_view key) const noexcept;
  /// Number of entries in the keyed part.
  std::size_t keyed_size() const noexcept;
  /// Entry `index` (0 to `keyed_size()` - 1) of the keyed part; the order is by key bytes, not that of the module.
  Field field(std::size_t index) const noexcept;
  /// The keys of the keyed part, in key-byte order.
  std::vector<std::string_view> keys() const;
  /// When the table is exactly `out.size()` integers in its list part and has no keyed part, copies them to `out`
  /// and gives true; otherwise gives false (and `out` holds nothing meaningful). One pass, for bulk readers such as
  /// track records; the per-value accessors above say what is wrong when this gives false.
  bool integers(std::span<std::int32_t> out) const noexcept;
  /// When every entry of the list part is a table as `integers` above takes it (exactly `width` integers, no keyed
  /// part), this table has no keyed part either and `out` holds `size() * width` integers, copies every entry's
  /// integers to `out` row after row and gives true. Otherwise gives false, and `out` holds nothing meaningful.
  /// One pass over the arena, for bulk readers such as tracks of four-integer records.
  bool integer_rows(std::size_t width, std::span<std::int32_t> out) const noexcept;
  /// Where each value of the list part begins, entry k - 1 for position k, when `out` holds `size()` entries: what
  /// `at(k)->pos()` gives for every k, found in one pass over the module's lines.
  void list_positions(std::span<SourcePos> out) const noexcept;
  /// Where the table's opening brace stands.
  SourcePos pos() const noexcept;
  /// The module path of the module the table was read from.
  std::string_view module_path() const noexcept;

  /// Made by the reader and by ConfigValue::as_table; a game receives tables, it does not make them.
  ConfigTable(const detail::ModuleData* data, std::uint32_t index, std::uint32_t offset) noexcept
      : data_(data), index_(index), offset_(offset) {}

 private:
  const detail::ModuleData* data_;
  std::uint32_t index_;
  std::uint32_t offset_;
};

inline std::optional<ConfigTable> ConfigValue::as_table() const noexcept {
  if (kind() != Kind::table) return std::nullopt;
  return ConfigTable(data_, static_cast<std::uint32_t>(raw_.payload), raw_.offset_kind & detail::kOffsetMask);
}

}  // namespace reef
