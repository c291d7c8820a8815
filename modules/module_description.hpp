#pragma once

// Everything a reader of a module's value tree can see, as one text: kinds, values, keys and where each value and
// table stands, or the whole error. Two reads of a module agree exactly when their descriptions do; for tests and
// fuzz targets that hold one way of reading to another.

#include <charconv>
#include <string>

#include <reef/modules/reader.hpp>

namespace reef {

inline void describe_number(std::int64_t n, std::string& out) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

inline void describe_pos(SourcePos pos, std::string& out) {
  out += '@';
  describe_number(pos.line, out);
  out += ':';
  describe_number(pos.column, out);
  out += ' ';
}

inline void describe_value(const ConfigValue& v, std::string& out);

inline void describe_table(const ConfigTable& t, std::string& out) {
  out += '{';
  describe_pos(t.pos(), out);
  for (std::size_t i = 1; i <= t.size(); ++i) {
    describe_value(*t.at(i), out);
    out += ',';
  }
  for (std::size_t i = 0; i < t.keyed_size(); ++i) {
    const auto field = t.field(i);
    out.append(field.key);
    out += '=';
    describe_value(field.value, out);
    out += ';';
  }
  out += '}';
}

inline void describe_value(const ConfigValue& v, std::string& out) {
  describe_pos(v.pos(), out);
  if (const auto i = v.as_integer()) {
    describe_number(*i, out);
  } else if (const auto s = v.as_text()) {
    out += '"';
    out.append(*s);
    out += '"';
  } else {
    describe_table(*v.as_table(), out);
  }
}

inline std::string describe_module(const Result<ModuleResult>& module) {
  if (!module) return "error " + module.error().to_string();
  std::string out;
  if (module->returned()) {
    describe_table(*module->returned(), out);
  } else {
    out = std::string(module->globals()[0].name) + "=";
    describe_table(module->globals()[0].table, out);
  }
  return out;
}

}  // namespace reef
