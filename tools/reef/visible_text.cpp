/*
 * Makes text printable on a terminal by replacing control characters, bidirectional formatting
 * characters and malformed UTF-8 with escapes, while other text passes through unchanged. visible
 * consumes the input from the front: ASCII is handled directly, and anything higher goes through
 * utf8_sequence, whose length and code point decide between copying and escaping.
 */
#include "tools/reef/visible_text.hpp"

#include <cstdint>
#include <cstdio>

namespace reef::cli {

namespace {

void append_byte_escape(std::string& out, unsigned char byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", byte);
  out += hex;
}

// The length of the well-formed UTF-8 sequence at the start of `text` and its code point; 0 when there is none.
std::size_t utf8_sequence(std::string_view text, std::uint32_t& code_point) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  std::uint32_t min = 0;
  // C0 and C1 are left out because they could only start overlong forms of ASCII; leads above F4
  // would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code_point = lead & 0x1Fu, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code_point = lead & 0x0Fu, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code_point = lead & 0x07u, min = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0u) != 0x80u) return 0;
    code_point = (code_point << 6) | (next & 0x3Fu);
  }
  // The lead byte alone does not rule out overlong forms (E0 80 80 gives 0, below 0x800) or
  // surrogates (ED A0 80 gives U+D800).
  if (code_point < min || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

// C0 controls, DEL with the C1 controls, then the bidirectional embeddings, overrides and
// isolates, which can reorder the text shown.
bool acts_on_terminal(std::uint32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string visible(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text[0]);
    if (byte >= 0x20 && byte < 0x7F) {
      out += text[0];
      text.remove_prefix(1);
      continue;
    }
    if (byte < 0x80) {
      switch (byte) {
        case 0x1B: out += "\\e"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: append_byte_escape(out, byte);
      }
      text.remove_prefix(1);
      continue;
    }
    std::uint32_t code_point = 0;
    const std::size_t length = utf8_sequence(text, code_point);
    if (length == 0) {
      // Only one byte is dropped, so a valid character right after a stray byte is still decoded.
      append_byte_escape(out, byte);
      text.remove_prefix(1);
    } else if (code_point < 0xA0) {  // C1 controls: a terminal may take U+009B for the start of a command
      for (std::size_t i = 0; i < length; ++i) append_byte_escape(out, static_cast<unsigned char>(text[i]));
      text.remove_prefix(length);
    } else if (acts_on_terminal(code_point)) {
      char mark[16];
      std::snprintf(mark, sizeof mark, "\\u{%04X}", static_cast<unsigned>(code_point));
      out += mark;
      text.remove_prefix(length);
    } else {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return out;
}

}  // namespace reef::cli
