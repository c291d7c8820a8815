#pragma once

// A record of four integers out of the value tree in a few instructions: the kinds checked together and the values
// picked out, with SSE2 (part of every x86-64) or NEON (part of every 64-bit ARM). Other processors copy the values
// one at a time.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace reef::detail {

#if defined(__SSE2__) || defined(__aarch64__)
inline constexpr bool kHasFourIntegersKernel = true;

/// `values` holds four values of the tree, each a 32-bit word of offset with the kind in its top two bits and a
/// 32-bit payload. When all four are integers (kind 0), copies their payloads to `out` and gives true.
[[gnu::always_inline]] inline bool four_integers(const void* values, std::int32_t* out) noexcept {
#if defined(__SSE2__)
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(static_cast<const char*>(values) + 16));
  const __m128i both = _mm_or_si128(a, b);
  // A kind's two bits or-ed into the sign bit of its word: any of them set is a value of another kind.
  const __m128 kind_bits = _mm_castsi128_ps(_mm_or_si128(both, _mm_slli_epi32(both, 1)));
  if ((_mm_movemask_ps(kind_bits) & 0b0101) != 0) return false;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), 0xDD)));
  return true;
#elif defined(__aarch64__)
  const uint32x4x2_t pairs = vld2q_u32(static_cast<const std::uint32_t*>(values));  // the offset words apart from the payloads
  if (vmaxvq_u32(pairs.val[0]) >> 30 != 0) return false;
  vst1q_s32(out, vreinterpretq_s32_u32(pairs.val[1]));
  return true;
#endif
}
#else
inline constexpr bool kHasFourIntegersKernel = false;
inline bool four_integers(const void*, std::int32_t*) noexcept { return false; }
#endif

}  // namespace reef::detail
