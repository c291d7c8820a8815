#pragma once

// The processor's part of the reader, chosen once. Each folder beside this file holds the kernels of one processor
// (x86/, arm/) or of none (portable/), each set a class with the members below, all inlined into the record logic
// (record_logic.inc), which is written once and compiled once for every set:
//
//   class RecordWindow       the 32 bytes after a record's '{' in one piece: RecordWindow(p), equal(c) and
//                            digits() give masks, bit i for byte i, over its first kBytes (16, 24 or 32)
//   read_four_integers(p, ends, at, out)   four integers of a record converted at once
//   count_blocks(s, n, count)              the structure count over whole blocks from the start; gives the bytes
//   four_integers(values, out)             a record of four integers out of the value tree
//   kWideDoubles                           whether the processor has AVX (the play field's wide loops)
//
// and, where a processor does better with them, any of:
//
//   RecordWindow::equal_four(a, b, c, d)   four masks of equal() gathered at once
//   read_four_values(p, ends, out)         the four integers' values alone, for the rows of a flat module
//   count_bits(v)                          a count of bits, where the processor has no instruction for it
//   kSpareRegisters                        a loop's constants are kept in registers
//
// kernel_sets() lists the compiled sets, best first; the first whose processor runs here is chosen. A new
// processor is a folder with its kernels and its set's .cpp, and one line in kernel_sets.cpp.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "modules/fast_path/structure_count.hpp"
#include "modules/module_data.hpp"

namespace reef::detail {

/// Where the parts of one compact record stand in the window of bytes that follows its '{': bit i of a mask stands
/// for byte i of the window. A compact record is what the record layout of the track modules writes,
/// "{-336,47,90,-2}": integers of one to seven digits without a leading zero, each with an optional '-', separated
/// by single commas, with an optional comma before the '}' and nothing else between the braces.
struct RecordShape {
  std::uint32_t starts = 0;  ///< the first byte of each integer, its '-' where it has one
  std::uint32_t ends = 0;    ///< the ',' or '}' after each integer (and a comma before '}', which ends none)
  int close = 0;             ///< the '}'; 0 when the window holds no compact record
  int next = 0;              ///< the next record's '{' after ",", blanks and line feeds; 0 when the window holds none
  std::uint32_t line_feeds = 0;  ///< the line feeds before `next`

  bool operator==(const RecordShape&) const = default;
};

/// Bytes of a window, and bytes that must be readable from its start: an integer beginning near the window's end is
/// read as one eight-byte word.
inline constexpr std::size_t kRecordWindowBytes = 32;
inline constexpr std::size_t kRecordWindowReach = kRecordWindowBytes + 8;

class RecordReader;

/// One processor's kernels, as the reader calls them: whole loops, so that no call is made per record.
struct KernelSet {
  std::string_view name;
  /// Whether this processor runs the set's code.
  bool (*runs_here)() noexcept;
  /// The bytes of the window its record shapes are read from, 16, 24 or 32.
  std::size_t window_bytes;
  /// Whether the set's processor has AVX, for which the play field builds a loop that places two circles at once.
  bool wide_doubles;
  /// Compact records from the '{' at `q` on, read by windows; see RecordReader::windowed_records.
  const char* (*records)(RecordReader& reader, const char* q, const char*& next, std::size_t full);
  /// Rows of four integers straight from compact records, for a module that is nothing but a list of them; see
  /// flat_rows in record_logic.inc.
  const char* (*flat_rows)(const char* q, const char* last_window, std::int32_t* out, std::size_t room,
                           std::size_t& rows, const char*& next) noexcept;
  /// The structure count over the whole of `text`.
  StructureCount (*count_structure)(std::string_view text) noexcept;
  /// The `rows` list entries at `entries`, each a table of four integers, into `out`, four a row; false at the
  /// first that is not.
  bool (*rows_of_four)(const ModuleData& data, const RawValue* entries, std::size_t rows, std::int32_t* out) noexcept;
  /// The kernels one at a time, for the tests that hold every set to a byte-by-byte reading.
  RecordShape (*record_shape)(const char* p) noexcept;
  void (*read_four_integers)(const char* p, const RecordShape& shape, std::uint32_t at, RawValue* out) noexcept;
};

/// Every set compiled in, best first; the portable set last.
std::span<const KernelSet* const> kernel_sets() noexcept;
/// The first set whose processor runs here, chosen at the first call.
const KernelSet& chosen_kernels() noexcept;
/// The portable set, which runs on every processor.
const KernelSet& portable_kernels() noexcept;

}  // namespace reef::detail
