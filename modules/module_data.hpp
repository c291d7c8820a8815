#pragma once

// The value tree of one module lives in a handful of flat arrays, so that a track record costs a few dozen bytes
// instead of a few heap nodes. Values and tables refer to each other by index; the views of the value tree add the
// arena pointer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <reef/modules/result.hpp>
#include <reef/modules/value.hpp>

#include "modules/fixed_array.hpp"

namespace reef::detail {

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

}  // namespace reef::detail
