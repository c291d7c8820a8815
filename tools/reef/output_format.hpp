#pragma once

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "tools/reef/choice.hpp"
#include "tools/reef/json_output.hpp"

namespace reef::cli {

/// What a report command prints: text for people, or one JSON document of a documented shape for scripts.
enum class OutputFormat { text, json };

/// Adds `--format text|json` (text by default) to a command.
inline std::shared_ptr<OutputFormat> add_format_option(CLI::App& cmd) {
  auto format = std::make_shared<OutputFormat>(OutputFormat::text);
  cmd.add_option_function<std::string>(
         "--format", [format](const std::string& name) { *format = name == "json" ? OutputFormat::json : OutputFormat::text; },
         "Output: text (the default), or one JSON document with its keys sorted")
      ->check(one_of({"text", "json"}))
      ->type_name("text|json");
  return format;
}

/// Prints a report to standard output in the form asked for: the document `json()` returns, or what `text()`
/// writes. Only the one asked for is made.
template <class Json, class Text>
void print_report(OutputFormat format, const Json& json, const Text& text) {
  if (format == OutputFormat::json) {
    print_json(std::cout, json());
  } else {
    text();
  }
}

}  // namespace reef::cli
