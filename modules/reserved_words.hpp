#pragma once

// The words the wider notation reserves: none of them is a name, wherever a name stands.

#include <string_view>

namespace reef::detail {

inline constexpr std::string_view kReservedWords[] = {"and",   "break", "do",       "else",   "elseif", "end",
                                                      "false", "for",   "function", "goto",   "if",     "in",
                                                      "local", "nil",   "not",      "or",     "repeat", "return",
                                                      "then",  "true",  "until",    "while"};

constexpr bool is_reserved(std::string_view word) noexcept {
  for (const std::string_view r : kReservedWords) {
    if (word == r) return true;
  }
  return false;
}

}  // namespace reef::detail
