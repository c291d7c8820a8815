/*
 * Settles when a TerminalStyle is made whether it colours, then wraps text in escape codes or
 * returns it plain. The choice is one variable for the process, read as the constructor's default
 * argument, so a style made before `--color` is parsed keeps the automatic rule.
 */
#include "tools/reef/terminal_style.hpp"

#include <unistd.h>

#include <cstdlib>

#include "tools/reef/choice.hpp"

namespace reef::cli {

namespace {

ColorWhen chosen = ColorWhen::automatic;

}  // namespace

ColorWhen color_when() noexcept { return chosen; }

void add_color_option(CLI::App& cmd) {
  cmd.add_option_function<std::string>(
         "--color",
         [](const std::string& when) {
           chosen = when == "always" ? ColorWhen::always : when == "never" ? ColorWhen::never : ColorWhen::automatic;
         },
         "Colour the output: auto (on a terminal, unless NO_COLOR is set), always or never")
      ->check(one_of({"auto", "always", "never"}))
      ->type_name("auto|always|never");
}

TerminalStyle::TerminalStyle(std::FILE* stream, ColorWhen when) {
  if (when != ColorWhen::automatic) {
    on_ = when == ColorWhen::always;
    return;
  }
  const char* no_colour = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  // A missing TERM does not rule colour out.
  on_ = ::isatty(::fileno(stream)) == 1 && (no_colour == nullptr || *no_colour == '\0') &&
        !(term != nullptr && std::string_view(term) == "dumb");
}

std::string TerminalStyle::wrap(std::string_view sgr, std::string_view text) const {
  if (!on_) return std::string(text);
  // The closing code resets every attribute, so wrapping text already styled would end the outer
  // style early.
  return "\033[" + std::string(sgr) + "m" + std::string(text) + "\033[0m";
}

}  // namespace reef::cli
