#pragma once

// Code for processors with AVX2 and the bit instructions that come with it, chosen at run time: a function marked
// REEF_AVX2 is compiled for those processors alone and may be called only when `has_avx2()` says so. Elsewhere
// the plain code runs.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define REEF_HAS_AVX2_CODE 1
#define REEF_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))
#else
#define REEF_HAS_AVX2_CODE 0
#define REEF_AVX2
#endif

namespace reef::detail {

/// Whether this processor runs the REEF_AVX2 code.
inline bool has_avx2() noexcept {
#if REEF_HAS_AVX2_CODE
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                          __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
  return has;
#else
  return false;
#endif
}

}  // namespace reef::detail
