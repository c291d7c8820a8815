/*
 * Answers questions about a read module straight from its flat arrays. A view holds the arena
 * pointer plus an index or a raw word; a table's record gives a range in `values` or `keyed`, and
 * a text's record gives a range in `chars`. Texts and keys come back as views into the arena, so
 * they must not outlive it. Lines and columns are not stored but worked out from byte offsets when
 * asked for. The bulk readers check shape and kinds as they copy, and a false from them can leave
 * the output partly written.
 */
#include <reef/modules/value.hpp>

#include <algorithm>

#include "modules/fast_path/kernel_set.hpp"
#include "modules/module_data.hpp"

namespace reef {

namespace detail {

SourcePos ModuleData::pos_of(std::uint32_t offset) const noexcept {
  if (line_starts.empty()) return {};
  const auto it = std::upper_bound(line_starts.begin(), line_starts.end(), offset);
  const auto line = static_cast<std::uint32_t>(it - line_starts.begin());
  return {line, offset - *(it - 1) + 1};
}

// Counts capacities, not sizes, so room reserved but unused is included.
std::size_t ModuleData::bytes_held() const noexcept {
  return sizeof(*this) + module_path.capacity() + global_name.capacity() + values.capacity() * sizeof(RawValue) +
         tables.capacity() * sizeof(RawTable) + keyed.capacity() * sizeof(RawKeyed) +
         texts.capacity() * sizeof(RawText) + chars.capacity() + line_starts.capacity() * sizeof(std::uint32_t);
}

}  // namespace detail

std::string_view kind_name(ConfigValue::Kind kind) noexcept {
  switch (kind) {
    case ConfigValue::Kind::integer:
      return "integer";
    case ConfigValue::Kind::text:
      return "text";
    case ConfigValue::Kind::table:
      return "table";
  }
  // Two kind bits can also hold 3, which no enumerator names; such a value ends up here.
  return "value";
}

std::optional<std::string_view> ConfigValue::as_text() const noexcept {
  if (kind() != Kind::text) return std::nullopt;
  return data_->text(static_cast<std::uint32_t>(raw_.payload));
}

SourcePos ConfigValue::pos() const noexcept { return data_->pos_of(raw_.offset_kind & detail::kOffsetMask); }

std::string_view ConfigValue::module_path() const noexcept { return data_->module_path; }

namespace {

// Copies the payloads of the `n` values at `v` to `out`; true when every one is an integer.
bool copy_integers(const detail::RawValue* v, std::size_t n, std::int32_t* out) noexcept {
  std::uint32_t kinds = 0;  // integer is kind 0: any other kind leaves bits above the offsets
  for (std::size_t k = 0; k < n; ++k) {
    kinds |= v[k].offset_kind;
    out[k] = v[k].payload;
  }
  // One test after the loop covers all values: a single text sets bit 30, so the shift leaves 1
  // and the result is false, with its index already copied to `out`.
  return kinds >> detail::kOffsetBits == 0;
}

}  // namespace

std::size_t ConfigTable::size() const noexcept { return data_->tables[index_].list_size; }

std::optional<ConfigValue> ConfigTable::at(std::size_t position) const noexcept {
  const detail::RawTable& t = data_->tables[index_];
  // Position 0 must be refused, or the subtraction below would reach the value before this list.
  // With `list_begin` 5 and three values, position 3 reads `values[7]`.
  if (position == 0 || position > t.list_size) return std::nullopt;
  return ConfigValue(data_, data_->values[t.list_begin + position - 1]);
}

std::size_t ConfigTable::keyed_size() const noexcept { return data_->tables[index_].keyed_size; }

// `index` is not checked: one past the keyed part would read outside this table's range.
ConfigTable::Field ConfigTable::field(std::size_t index) const noexcept {
  const detail::RawKeyed& k = data_->keyed[data_->tables[index_].keyed_begin + index];
  return {data_->text(k.key), ConfigValue(data_, k.value)};
}

bool ConfigTable::integers(std::span<std::int32_t> out) const noexcept {
  const detail::RawTable& t = data_->tables[index_];
  if (t.list_size != out.size() || t.keyed_size != 0) return false;
  return copy_integers(&data_->values[t.list_begin], out.size(), out.data());
}

bool ConfigTable::integer_rows(std::size_t width, std::span<std::int32_t> out) const noexcept {
  const detail::RawTable& t = data_->tables[index_];
  if (t.keyed_size != 0 || out.size() != std::size_t{t.list_size} * width) return false;
  const detail::RawValue* entry = data_->values.data() + t.list_begin;
  // Records of four, the tracks' own, four integers at a time with the processor's kernels.
  if (width == 4) return detail::chosen_kernels().rows_of_four(*data_, entry, t.list_size, out.data());
  const detail::RawValue* const values = data_->values.data();
  const detail::RawTable* const tables = data_->tables.data();
  std::int32_t* to = out.data();
  constexpr auto table_kind = static_cast<std::uint32_t>(ConfigValue::Kind::table);
  for (const detail::RawValue* const last = entry + t.list_size; entry != last; ++entry, to += width) {
    // The kind is checked before the payload serves as an index, since an integer's payload could
    // be any number.
    if (entry->offset_kind >> detail::kOffsetBits != table_kind) return false;
    const detail::RawTable& r = tables[entry->payload];
    if (r.list_size != width || r.keyed_size != 0) return false;
    if (!copy_integers(values + r.list_begin, width, to)) return false;
  }
  return true;
}

void ConfigTable::list_positions(std::span<SourcePos> out) const noexcept {
  const detail::RawTable& t = data_->tables[index_];
  const auto& starts = data_->line_starts;
  // Callers get no error for a span of the wrong length, only default positions throughout.
  if (out.size() != t.list_size || starts.empty()) {
    std::fill(out.begin(), out.end(), SourcePos{});
    return;
  }
  // The values of a list stand in the order of the module, so the line of each is found by walking on from the
  // line of the one before; a value before it (none is) is looked up afresh.
  std::size_t line = 0;  // index of the line start at or before the value
  for (std::size_t k = 0; k < out.size(); ++k) {
    const std::uint32_t offset = data_->values[t.list_begin + k].offset_kind & detail::kOffsetMask;
    // Subtracting a later line start would wrap round, as offsets are unsigned.
    if (offset < starts[line]) {
      out[k] = data_->pos_of(offset);
      continue;
    }
    while (line + 1 < starts.size() && starts[line + 1] <= offset) ++line;
    out[k] = {static_cast<std::uint32_t>(line + 1), offset - starts[line] + 1};
  }
}

SourcePos ConfigTable::pos() const noexcept { return data_->pos_of(offset_); }

std::string_view ConfigTable::module_path() const noexcept { return data_->module_path; }

std::optional<ConfigValue> ConfigTable::find(std::string_view key) const noexcept {
  const detail::RawTable& t = data_->tables[index_];
  const auto* first = data_->keyed.data() + t.keyed_begin;
  const auto* last = first + t.keyed_size;
  // The binary search holds only while the keyed range stays sorted by key bytes.
  const auto* it = std::lower_bound(first, last, key, [this](const detail::RawKeyed& k, std::string_view want) {
    return data_->text(k.key) < want;
  });
  // The search stops at the first key not less than `key`: looking for "b" among "a" and "c" lands
  // on "c", so equality still has to be tested.
  if (it == last || data_->text(it->key) != key) return std::nullopt;
  return ConfigValue(data_, it->value);
}

std::vector<std::string_view> ConfigTable::keys() const {
  std::vector<std::string_view> out;
  out.reserve(keyed_size());
  for (std::size_t i = 0; i < keyed_size(); ++i) out.push_back(field(i).key);
  return out;
}

}  // namespace reef
