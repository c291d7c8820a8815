// Any bytes given to the reader are either read as a module or refused with a positioned error.
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_target.hpp"
#include "modules/reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto module = reef::read_module("fuzz/module", text);
  if (!module) {
    // Every syntax error points into the text.
    const reef::Error& e = module.error();
    if (e.kind == reef::ErrorKind::syntax && (e.pos.line == 0 || e.pos.column == 0)) std::abort();
    return 0;
  }
  // A module that reads has exactly one form, and every value in it can be visited.
  if (module->returned().has_value() == !module->globals().empty()) std::abort();
  const reef::ConfigTable root = module->returned() ? *module->returned() : module->globals()[0].table;
  std::size_t seen = 0;
  for (std::size_t i = 1; i <= root.size(); ++i) {
    const reef::ConfigValue v = *root.at(i);
    if (const auto t = v.as_table()) seen += t->size() + t->keyed_size();
    if (v.pos().line == 0) std::abort();
  }
  for (std::size_t i = 0; i < root.keyed_size(); ++i) {
    const auto field = root.field(i);
    if (root.find(field.key) == std::nullopt) std::abort();
  }
  return static_cast<int>(seen & 0);
}
