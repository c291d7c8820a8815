#pragma once

/// \file
/// The reader of the configuration notation: one module's text to its value tree, within bounds that keep hostile
/// input from exhausting memory or the stack.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <reef/modules/result.hpp>
#include <reef/modules/value.hpp>

namespace reef {

/// The deepest nesting any reader allows, whatever `ReaderLimits::max_depth` asks: the reader goes down one level
/// of its own calls per table, and at this depth it needs under 256 KiB of stack, under 1 MiB with the address
/// sanitizer's larger frames (a test reads a module this deep on a thread of that stack, every way records are read).
inline constexpr std::uint32_t kMaxNestingDepth = 100;

/// How the reader reads compact records such as `{-336,47,90,-2}`, the layout of every track module. Every way
/// reads the same values, keys, positions and errors; they differ in speed alone, and stand side by side so that
/// each can be held to the others.
enum class RecordPath : std::uint8_t {
  grammar,  ///< by the general grammar alone, field by field and byte by byte
  plain,    ///< by a fast path in portable code that takes a record's integers eight bytes at a time
  vector,   ///< by the same fast path with the processor's vector kernels: AVX2 on x86-64 where the processor has
            ///< it (asked at run time), NEON on 64-bit ARM; as `plain` elsewhere
};

/// Bounds that keep hostile input from exhausting memory or the stack, each documented in the README, and the way
/// records are read.
struct ReaderLimits {
  std::size_t max_module_bytes = 16u << 20;   ///< 16 MiB, at most 1 GiB; the largest shipped module is about 105 KB.
                                              ///< The loader's content reader holds a file to it before reading it.
  std::uint32_t max_depth = 8;                ///< tables inside tables, at most kMaxNestingDepth; shipped modules
                                              ///< nest 2 deep
  std::size_t max_text_bytes = 4096;          ///< bytes of one text, key, local name or global name
  std::size_t max_table_entries = 1u << 20;   ///< fields in one table, of the list and keyed parts together; the
                                              ///< longest track has about 4,700 records
  /// Not a bound: the way records are read, which changes nothing but speed.
  RecordPath records = RecordPath::vector;
};

/// What reading one module gives: the handed-back table or the global it sets, viewing the module's own arena.
/// Never changed after it is made: it, its copies and the views into it are read from any number of threads at once.
class ModuleResult {
 public:
  /// A global the module set: its name and its table.
  struct Global {
    std::string_view name;  ///< the global's name, `PluginConfig`
    ConfigTable table;      ///< the table assigned to it
  };

  /// The module path the module was read as.
  std::string_view module_path() const noexcept;
  /// The handed-back table of a module in the local-and-return form; nothing for the global-assignment form.
  const std::optional<ConfigTable>& returned() const noexcept { return returned_; }
  /// The globals the module set: one for the global-assignment form, none otherwise.
  std::span<const Global> globals() const noexcept { return globals_; }
  /// Bytes of memory the value tree holds.
  std::size_t bytes_held() const noexcept;

  /// Made by the reader; a game receives results, it does not make them.
  ModuleResult(std::shared_ptr<const detail::ModuleData> data, std::optional<ConfigTable> returned,
               std::vector<Global> globals)
      : data_(std::move(data)), returned_(std::move(returned)), globals_(std::move(globals)) {}

 private:
  std::shared_ptr<const detail::ModuleData> data_;  // keeps every view below alive
  std::optional<ConfigTable> returned_;
  std::vector<Global> globals_;
};

/// Reads the text of one module. Errors name `module_path`, the line and column, what was expected and what was seen.
/// It shares nothing between calls: any number of threads may read modules at once.
Result<ModuleResult> read_module(std::string_view module_path, std::string_view text, const ReaderLimits& limits = {});

}  // namespace reef
