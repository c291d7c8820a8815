#pragma once

// The structure count's kernel for 64-bit ARM with NEON, which every such processor has: thirty-two bytes at a
// time in two registers, each byte lane counting for both, up to 127 blocks before the lanes are summed.

#include <arm_neon.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "modules/structure_count.hpp"

namespace reef::detail::arm {

/// Counts the whole blocks of 32 bytes from the start of `s`; gives the bytes it counted.
inline std::size_t count_structure_neon(const char* s, std::size_t n, StructureCount& count) noexcept {
  const uint8x16_t open = vdupq_n_u8('{'), close = vdupq_n_u8('}'), comma = vdupq_n_u8(','),
                   line_feed = vdupq_n_u8('\n');
  const auto* const bytes = reinterpret_cast<const std::uint8_t*>(s);
  std::size_t i = 0;
  while (i + 32 <= n) {
    uint8x16_t opens = vdupq_n_u8(0), separators = opens, lines = opens;
    const std::size_t blocks = std::min<std::size_t>((n - i) / 32, 127);
    for (std::size_t k = 0; k < blocks; ++k, i += 32) {
      // A comparison's lanes are all ones where it holds: subtracting them adds one.
      const uint8x16_t a = vld1q_u8(bytes + i), b = vld1q_u8(bytes + i + 16);
      opens = vsubq_u8(vsubq_u8(opens, vceqq_u8(a, open)), vceqq_u8(b, open));
      separators = vsubq_u8(separators, vorrq_u8(vceqq_u8(a, close), vceqq_u8(a, comma)));
      separators = vsubq_u8(separators, vorrq_u8(vceqq_u8(b, close), vceqq_u8(b, comma)));
      lines = vsubq_u8(vsubq_u8(lines, vceqq_u8(a, line_feed)), vceqq_u8(b, line_feed));
    }
    count.open_braces += vaddlvq_u8(opens);
    count.separators += vaddlvq_u8(separators);
    count.line_feeds += vaddlvq_u8(lines);
  }
  return i;
}

}  // namespace reef::detail::arm
