/*
 * Turns a byte offset into a line and column, and a key into its value, both by binary search over
 * a module's flat arrays. Each search relies on its array being sorted already; the order is not
 * checked here.
 */
#include "modules/value.hpp"

#include <algorithm>

namespace reef {

namespace detail {

SourcePos ModuleData::pos_of(std::uint32_t offset) const noexcept {
  if (line_starts.empty()) return {};
  const auto it = std::upper_bound(line_starts.begin(), line_starts.end(), offset);
  const auto line = static_cast<std::uint32_t>(it - line_starts.begin());
  return {line, offset - *(it - 1) + 1};
}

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
  return "value";
}

std::optional<ConfigValue> ConfigTable::find(std::string_view key) const noexcept {
  const detail::RawTable& t = raw();
  const auto* first = data_->keyed.data() + t.keyed_begin;
  const auto* last = first + t.keyed_size;
  const auto* it = std::lower_bound(first, last, key, [this](const detail::RawKeyed& k, std::string_view want) {
    return data_->text(k.key) < want;
  });
  // The search stops at the first key not less than `key`, which may be a larger one or the end.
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
