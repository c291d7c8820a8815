// Any bytes given to the reader are either read as a module or refused with a positioned error, and the same
// every way the records are read: by the grammar alone, by the plain fast path and by its vector kernels.
#include <cstdlib>
#include <string>
#include <string_view>

#include <reef/modules/reader.hpp>

#include "fuzz/fuzz_target.hpp"
#include "modules/module_description.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto module = reef::read_module("fuzz/module", text);
  if (!module) {
    // Every syntax error points into the text.
    const reef::Error& e = module.error();
    if (e.kind == reef::ErrorKind::syntax && (e.pos.line == 0 || e.pos.column == 0)) std::abort();
  } else {
    // A module that reads has exactly one form, and every key of its table is found again.
    if (module->returned().has_value() == !module->globals().empty()) std::abort();
    const reef::ConfigTable root = module->returned() ? *module->returned() : module->globals()[0].table;
    for (std::size_t i = 0; i < root.keyed_size(); ++i) {
      if (root.find(root.field(i).key) == std::nullopt) std::abort();
    }
  }
  // Also with limits small enough for the records of a run to reach them.
  reef::ReaderLimits tight;
  tight.max_table_entries = 3;
  tight.max_depth = 3;
  for (reef::ReaderLimits limits : {reef::ReaderLimits{}, tight}) {
    const std::string vector = reef::describe_module(reef::read_module("fuzz/module", text, limits));
    for (const reef::RecordPath path : {reef::RecordPath::grammar, reef::RecordPath::plain}) {
      limits.records = path;
      if (reef::describe_module(reef::read_module("fuzz/module", text, limits)) != vector) std::abort();
    }
  }
  return 0;
}
