#pragma once

#include <ostream>
#include <string_view>

#include "modules/reader.hpp"
#include "modules/value.hpp"

namespace reef::cli {

/// Writes `text` as a JSON string literal, escaping what JSON requires.
void write_json_string(std::ostream& out, std::string_view text);

/// Writes a table as JSON: a list-only table as an array, a keyed-only table as an object with its keys sorted,
/// a table with both parts as {"list": [...], "keyed": {...}}. Integers become numbers and texts strings, so the
/// two stay told apart. Tables of scalars stand on one line.
void write_json(std::ostream& out, const ConfigTable& table, int indent = 0);

/// Writes a whole module: {"module": path, "returns": table} or {"module": path, "globals": {name: table}}.
void write_json(std::ostream& out, const ModuleResult& module);

}  // namespace reef::cli
