/*
 * Writes tables and modules as JSON text straight to a stream, without building a tree first.
 * write_json chooses the layout of a table and hands its parts to write_list and write_keyed;
 * these pass each value to write_value, which returns to write_json for a nested table. `indent`
 * is the indentation of the line on which a value begins: its contents go two deeper and its
 * closing bracket returns to it.
 */
#include "tools/reef/json_writer.hpp"

#include <string>

namespace reef::cli {
namespace {

void newline(std::ostream& out, int indent) { out << '\n' << std::string(static_cast<std::size_t>(indent), ' '); }

// Looks at the table's own values only, and stops at the first that is a table. An empty table
// passes, so it prints as [] on one line.
bool all_scalars(const ConfigTable& t) {
  for (std::size_t i = 1; i <= t.size(); ++i) {
    if (t.at(i)->kind() == ConfigValue::Kind::table) return false;
  }
  for (std::size_t i = 0; i < t.keyed_size(); ++i) {
    if (t.field(i).value.kind() == ConfigValue::Kind::table) return false;
  }
  return true;
}

void write_value(std::ostream& out, const ConfigValue& v, int indent) {
  if (const auto n = v.as_integer()) {
    out << *n;
  } else if (const auto s = v.as_text()) {
    write_json_string(out, *s);
  } else {
    write_json(out, *v.as_table(), indent);
  }
}

void write_list(std::ostream& out, const ConfigTable& t, int indent, bool flat) {
  out << '[';
  for (std::size_t i = 1; i <= t.size(); ++i) {
    if (i > 1) out << (flat ? ", " : ",");
    if (!flat) newline(out, indent + 2);
    write_value(out, *t.at(i), indent + 2);
  }
  if (!flat) newline(out, indent);
  out << ']';
}

void write_keyed(std::ostream& out, const ConfigTable& t, int indent, bool flat) {
  out << '{';
  for (std::size_t i = 0; i < t.keyed_size(); ++i) {  // keyed fields are held sorted by key bytes
    const ConfigTable::Field f = t.field(i);
    if (i > 0) out << (flat ? ", " : ",");
    if (!flat) newline(out, indent + 2);
    write_json_string(out, f.key);
    out << ": ";
    write_value(out, f.value, indent + 2);
  }
  if (!flat) newline(out, indent);
  out << '}';
}

}  // namespace

void write_json_string(std::ostream& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out << '"';
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out << '\\' << c;
    } else if (u < 0x20) {
      out << "\\u00" << kHex[u >> 4] << kHex[u & 15];
    } else {
      out << c;
    }
  }
  out << '"';
}

void write_json(std::ostream& out, const ConfigTable& table, int indent) {
  // Five keyed fields go on a line each, four scalars stay on one. The length of the list part
  // does not count, so a long list of numbers remains a single line.
  const bool flat = all_scalars(table) && table.keyed_size() <= 4;
  if (table.keyed_size() == 0) return write_list(out, table, indent, flat);
  if (table.size() == 0) return write_keyed(out, table, indent, flat);
  // A table with both parts always breaks its outer object over lines, while `flat` still decides
  // for each part within. The list comes first here, not in sorted key order.
  out << "{";
  newline(out, indent + 2);
  out << "\"list\": ";
  write_list(out, table, indent + 2, flat);
  out << ",";
  newline(out, indent + 2);
  out << "\"keyed\": ";
  write_keyed(out, table, indent + 2, flat);
  newline(out, indent);
  out << "}";
}

void write_json(std::ostream& out, const ModuleResult& module) {
  out << "{\n  \"module\": ";
  write_json_string(out, module.module_path());
  if (module.returned()) {
    out << ",\n  \"returns\": ";
    write_json(out, *module.returned(), 2);
  } else {
    // The indents passed on, 2 above and 4 below, match the columns at which the keys are written,
    // so nested brackets line up. Without globals the braces close with nothing between them,
    // which is still valid JSON.
    out << ",\n  \"globals\": {";
    bool first = true;
    for (const ModuleResult::Global& g : module.globals()) {
      out << (first ? "\n    " : ",\n    ");
      first = false;
      write_json_string(out, g.name);
      out << ": ";
      write_json(out, g.table, 4);
    }
    out << "\n  }";
  }
  out << "\n}\n";
}

}  // namespace reef::cli
