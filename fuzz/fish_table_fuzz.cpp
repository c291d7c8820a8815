// A fish type table is handed out whole or not at all; every kind it holds has its fields and hit circles.
#include <cstdlib>
#include <string_view>

#include <reef/fish/fish_type_table.hpp>
#include <reef/modules/reader.hpp>

#include "fuzz/fuzz_target.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto module = reef::read_module("res/GameReefHuntRes/config/toll/toll1_fish", text);
  if (!module || !module->returned()) return 0;
  const auto table = reef::FishTypeTable::from_table(*module->returned());
  const auto problems = reef::fish_table_problems(*module->returned());
  if (static_cast<bool>(table) != problems.empty()) std::abort();
  if (!table) return 0;
  if (table->size() != module->returned()->keyed_size()) std::abort();
  for (const reef::FishType& kind : table->kinds()) {
    if (table->find(kind.kind()) != &kind) std::abort();
    if (kind.hit_circles().empty()) std::abort();
  }
  return 0;
}
