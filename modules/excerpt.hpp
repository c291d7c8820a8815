#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace reef {

/// A piece of offending text short enough to quote in a message: the text itself, or its first `most` bytes and
/// how long it is, so that no message grows with its input.
inline std::string excerpt(std::string_view text, std::size_t most = 40) {
  if (text.size() <= most) return std::string(text);
  return std::string(text.substr(0, most)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace reef
