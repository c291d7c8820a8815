#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace reef::cli {

/// Colour for one output stream: on only when the stream is a terminal and NO_COLOR is unset or empty, so that
/// pipes, files and CI logs get plain text.
class TerminalStyle {
 public:
  /// The style for `stream` (stdout or stderr).
  explicit TerminalStyle(std::FILE* stream);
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
