#include "tools/reef/json_output.hpp"

#include <string>

namespace reef::cli {
namespace {

nlohmann::json value_json(const ConfigValue& v) {
  if (const auto n = v.as_integer()) return *n;
  if (const auto s = v.as_text()) return std::string(*s);
  return table_json(*v.as_table());
}

}  // namespace

nlohmann::json table_json(const ConfigTable& table) {
  nlohmann::json list = nlohmann::json::array();
  for (std::size_t i = 1; i <= table.size(); ++i) list.push_back(value_json(*table.at(i)));
  if (table.keyed_size() == 0) return list;
  nlohmann::json keyed = nlohmann::json::object();
  for (std::size_t i = 0; i < table.keyed_size(); ++i) {
    const ConfigTable::Field f = table.field(i);
    keyed[std::string(f.key)] = value_json(f.value);
  }
  nlohmann::json object = {{"keyed", std::move(keyed)}};
  if (table.size() != 0) object["list"] = std::move(list);
  return object;
}

nlohmann::json module_json(const ModuleResult& module) {
  nlohmann::json out = {{"module", std::string(module.module_path())}};
  if (module.returned()) {
    out["returns"] = table_json(*module.returned());
  } else {
    nlohmann::json globals = nlohmann::json::object();
    for (const ModuleResult::Global& g : module.globals()) globals[std::string(g.name)] = table_json(g.table);
    out["globals"] = std::move(globals);
  }
  return out;
}

nlohmann::json error_json(const Error& error) {
  return {{"module", error.module},
          {"file", error.file},
          {"line", error.pos.line},
          {"column", error.pos.column},
          {"message", error.message}};
}

void print_json(std::ostream& out, const nlohmann::json& value) {
  out << value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace reef::cli
