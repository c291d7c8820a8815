#pragma once

// The fast path for compact records, apart from the grammar. The grammar asks it at three points whether what
// stands there is a compact record, "{-336,47,90,-2}", or a run of them; it either takes all of it, storing exactly
// what the grammar would have stored, or leaves the position where it was for the grammar, which also produces
// every error message.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <reef/modules/reader.hpp>
#include <reef/modules/value.hpp>

#include "modules/fast_path/kernel_set.hpp"
#include "modules/module_data.hpp"
#include "modules/uninitialised_allocator.hpp"

namespace reef::detail {

/// The list parts of the tables still open while a module is read, one after the other.
using OpenList = std::vector<RawValue, UninitialisedAllocator<RawValue>>;

inline RawValue make_raw(ConfigValue::Kind kind, std::uint32_t offset, std::int32_t payload) noexcept {
  return {(static_cast<std::uint32_t>(kind) << kOffsetBits) | offset, payload};
}

class RecordReader {
 public:
  /// Reads records of `text` into `data` and `open`, the way `limits.records` says (`grammar` takes nothing).
  RecordReader(std::string_view text, ModuleData& data, OpenList& open, const ReaderLimits& limits) noexcept;

  /// Just after a table's '{', at `p`: when the table is a compact record, stores it, moves `p` past its '}' and
  /// gives true with its index in `out`.
  bool table(std::size_t& p, std::int32_t& out);
  /// On a field at `p` of a table nested `depth` deep whose list part is full once `open` holds `full` entries:
  /// when the field is a compact record, stores it, adds it to the list and moves `p` past it.
  bool record(std::size_t& p, std::uint32_t depth, std::size_t full);
  /// After a field of the same table: reads on while what follows is ",", blanks and line feeds, and another
  /// compact record, the layout of every track module. Stops before anything else (also before the ',' after the
  /// last record taken), where the grammar picks up.
  void record_run(std::size_t& p, std::uint32_t depth, std::size_t full);

  // For the record loops of the kernel sets (record_logic.inc).
  std::string_view text() const noexcept { return text_; }
  ModuleData& data() noexcept { return data_; }
  std::size_t max_fields() const noexcept { return limits_.max_table_entries; }
  // The list entries a run of records may write, made room for once: each record is one table, so the tables the
  // arena still holds bound them, and the list part's own room bounds them too.
  struct ListRoom {
    std::size_t mark;  // where the run's entries begin in `open_`
    RawValue* begin;
    RawValue* end;
  };
  ListRoom reserve_run(std::size_t full);
  // Gives back the room the run left unused and commits the arrays up to where it wrote them.
  void commit_run(ListRoom room, const RawValue* list, RawValue* values, RawTable* tables,
                  std::uint32_t* line_starts);

 private:
  bool integer_list(std::size_t& p, std::int32_t& out);
  // Blanks, tabs and line feeds from `q` on, the line starts recorded; gives the first byte after them.
  const char* skip_gap(const char* q, const char* end, const char* base);

  std::string_view text_;
  ModuleData& data_;
  OpenList& open_;
  const ReaderLimits& limits_;
  const KernelSet* kernels_;  // none for the grammar alone
};

}  // namespace reef::detail
