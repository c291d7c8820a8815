#pragma once

#include <cstddef>
#include <string_view>

namespace reef {

/// Index of the first byte of `text` that is not part of well-formed UTF-8 or is a carriage return or NUL;
/// `text.size()` when there is none. Overlong forms, surrogates and code points past U+10FFFF are not well-formed.
std::size_t first_invalid_utf8(std::string_view text) noexcept;

}  // namespace reef
