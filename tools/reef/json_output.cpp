#include "tools/reef/json_output.hpp"

#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/reef/visible_text.hpp"

namespace reef::cli {
namespace {

// What is neither an integer nor a text is taken to be a table and dereferenced without a test, so
// a further kind of value has to be handled before the last line.
nlohmann::json value_json(const ConfigValue& v) {
  if (const auto n = v.as_integer()) return *n;
  if (const auto s = v.as_text()) return std::string(*s);
  return table_json(*v.as_table());
}

}  // namespace

nlohmann::json table_json(const ConfigTable& table) {
  nlohmann::json list = nlohmann::json::array();
  // List positions count from 1, keyed fields from 0. An empty table has neither and comes out as
  // [].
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
  const std::string text = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  // The dump escapes the controls below U+0020; the C1 controls and the marks that reorder a line, which a terminal
  // may act on too (all of them two bytes from 0xC2 or three from 0xE2), become \u escapes here. Outside strings
  // JSON is ASCII, and the dump is well-formed UTF-8, so every such sequence is whole and in a string.
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::uint32_t code_point = 0;
    std::size_t length = 0;
    if (byte == 0xC2 && i + 1 < text.size()) {
      code_point = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu), length = 2;
    } else if (byte == 0xE2 && i + 2 < text.size()) {
      code_point = ((byte & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                   (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
      length = 3;
    }
    if (length == 0 || !acts_on_terminal(code_point)) {
      shown += text[i];
      continue;
    }
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(code_point));
    shown += escape;
    i += length - 1;
  }
  out << shown << '\n';
}

}  // namespace reef::cli
