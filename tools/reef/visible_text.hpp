#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace reef::cli {

/// `text` from outside the tool (a file name, a module's text quoted in an error) as it may reach a terminal:
/// control bytes become visible escapes (`\e`, `\n`, `\r`, `\t`, `\xHH`), as do the C1 controls, the marks that
/// reorder text (`\u{202E}`) and bytes that are not UTF-8, so that no name can move the cursor, colour the
/// terminal or start a line of its own. Printable text, UTF-8 included, is left as it is.
std::string visible(std::string_view text);

/// Whether a terminal may act on `code_point` instead of showing it: the C0 and C1 controls, DEL, and the marks
/// that reorder a line (U+202A to U+202E, U+2066 to U+2069).
bool acts_on_terminal(std::uint32_t code_point);

}  // namespace reef::cli
