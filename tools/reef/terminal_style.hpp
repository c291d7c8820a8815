#pragma once

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <string_view>

namespace reef::cli {

/// When output is coloured: `--color auto|always|never`.
enum class ColorWhen {
  automatic,  ///< on a terminal (not TERM=dumb) and without NO_COLOR; the default
  always,     ///< always, into a pipe too and whatever NO_COLOR says: the command line has the last word
  never,
};

/// The choice of the command line (automatic until `--color` is read).
ColorWhen color_when() noexcept;

/// Adds `--color WHEN` to a command; the choice holds for the whole run, whichever command it is given to.
void add_color_option(CLI::App& cmd);

/// Colour for one output stream: by default on only when the stream is a terminal and NO_COLOR is unset or
/// empty, so that pipes, files and CI logs get plain text.
class TerminalStyle {
 public:
  /// The style for `stream` (stdout or stderr).
  explicit TerminalStyle(std::FILE* stream, ColorWhen when = color_when());
  /// A style that never colours.
  TerminalStyle() = default;

  bool on() const noexcept { return on_; }
  std::string bold(std::string_view text) const { return wrap("1", text); }
  std::string error(std::string_view text) const { return wrap("1;31", text); }
  std::string warning(std::string_view text) const { return wrap("33", text); }
  std::string good(std::string_view text) const { return wrap("32", text); }

 private:
  std::string wrap(std::string_view sgr, std::string_view text) const;
  bool on_ = false;
};

}  // namespace reef::cli
