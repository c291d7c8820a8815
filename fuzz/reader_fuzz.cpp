// Any bytes given to the reader are either read as a module or refused with a positioned error, and the same
// either way the records are read: a run of records at a time where the processor allows, or one by one.
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.hpp"
#include "modules/reader.hpp"

namespace {

// Everything a reader of the tree can see: kinds, values, keys and where each value stands.
void describe(const reef::ConfigValue& v, std::string& out);

void describe(const reef::ConfigTable& t, std::string& out) {
  out += "{@" + std::to_string(t.pos().line) + ":" + std::to_string(t.pos().column);
  for (std::size_t i = 1; i <= t.size(); ++i) {
    describe(*t.at(i), out);
    out += ',';
  }
  for (std::size_t i = 0; i < t.keyed_size(); ++i) {
    const auto field = t.field(i);
    out += std::string(field.key) + "=";
    describe(field.value, out);
    out += ';';
  }
  out += '}';
}

void describe(const reef::ConfigValue& v, std::string& out) {
  out += "@" + std::to_string(v.pos().line) + ":" + std::to_string(v.pos().column) + " ";
  if (const auto i = v.as_integer()) {
    out += std::to_string(*i);
  } else if (const auto s = v.as_text()) {
    out += "\"" + std::string(*s) + "\"";
  } else {
    describe(*v.as_table(), out);
  }
}

std::string describe(const reef::Result<reef::ModuleResult>& module) {
  if (!module) return "error " + module.error().to_string();
  std::string out;
  if (module->returned()) {
    describe(*module->returned(), out);
  } else {
    out = std::string(module->globals()[0].name) + "=";
    describe(module->globals()[0].table, out);
  }
  return out;
}

}  // namespace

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
  // A table of n entries takes at least 2n bytes, so an entry limit just below the text's size limits nothing,
  // yet it keeps the reader from reading runs of records at once: both ways must read the same.
  if (size >= 2) {
    reef::ReaderLimits one_by_one;
    one_by_one.max_table_entries = size - 1;
    if (describe(module) != describe(reef::read_module("fuzz/module", text, one_by_one))) std::abort();
  }
  return 0;
}
