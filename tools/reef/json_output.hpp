#pragma once

// The JSON the commands print under `--format json`, and `reef dump`'s value tree. Objects keep their keys sorted
// by bytes, so that every shape prints in one order and diffs stay small.
#include <nlohmann/json.hpp>
#include <ostream>

#include <reef/modules/reader.hpp>
#include <reef/modules/result.hpp>
#include <reef/modules/value.hpp>

namespace reef::cli {

/// A table as JSON. A table with a list part alone is an array of its values; any other table is an object
/// {"keyed": {...}} with "list": [...] beside it when it has a list part too. An object therefore always means a
/// keyed part, and a keyed table whose keys are "list" and "keyed" cannot pass for a table with both parts.
/// Integers are numbers and texts strings, so the two stay told apart.
nlohmann::json table_json(const ConfigTable& table);

/// A whole module: {"module": path, "returns": table} or {"module": path, "globals": {name: table, ...}}.
nlohmann::json module_json(const ModuleResult& module);

/// An error: {"module", "file", "line", "column", "message"}, with "" for no file and 0 for an unknown line or
/// column.
nlohmann::json error_json(const Error& error);

/// Writes `value` indented by two, and a line end. Bytes that are not UTF-8 come out as U+FFFD, never as an abort;
/// every character a terminal may act on (acts_on_terminal) comes out as a \u escape, so the document is as safe on
/// a terminal as text output and reads back the same.
void print_json(std::ostream& out, const nlohmann::json& value);

}  // namespace reef::cli
