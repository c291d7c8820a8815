/*
 * Decides once, at construction, whether a stream gets colour codes; wrap() then adds them or
 * returns the text unchanged.
 */
#include "tools/reef/terminal_style.hpp"

#include <unistd.h>

#include <cstdlib>

namespace reef::cli {

TerminalStyle::TerminalStyle(std::FILE* stream) {
  const char* no_colour = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  on_ = ::isatty(::fileno(stream)) == 1 && (no_colour == nullptr || *no_colour == '\0') &&
        !(term != nullptr && std::string_view(term) == "dumb");
}

std::string TerminalStyle::wrap(std::string_view sgr, std::string_view text) const {
  if (!on_) return std::string(text);
  // Code 0 resets every attribute, so an outer style does not resume after a nested one.
  return "\033[" + std::string(sgr) + "m" + std::string(text) + "\033[0m";
}

}  // namespace reef::cli
