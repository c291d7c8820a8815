#pragma once

// Code for the vector instructions of x86-64 processors, chosen at run time: a function marked REEF_AVX or
// REEF_AVX2 is compiled for processors with those instructions alone and may be called only when `has_avx()` or
// `has_avx2()` says so. Elsewhere the plain code runs.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define REEF_X86_VECTOR_CODE 1
#define REEF_AVX __attribute__((target("avx")))
#define REEF_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))
#else
#define REEF_X86_VECTOR_CODE 0
#define REEF_AVX
#define REEF_AVX2
#endif

namespace reef::detail {

/// Whether this processor runs the REEF_AVX code.
inline bool has_avx() noexcept {
#if REEF_X86_VECTOR_CODE
  static const bool has = [] {
    __builtin_cpu_init();  // for a first call before the constructors that would otherwise do it have run
    return __builtin_cpu_supports("avx") != 0;
  }();
  return has;
#else
  return false;
#endif
}

/// Whether this processor runs the REEF_AVX2 code.
inline bool has_avx2() noexcept {
#if REEF_X86_VECTOR_CODE
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
           __builtin_cpu_supports("popcnt");
  }();
  return has;
#else
  return false;
#endif
}

}  // namespace reef::detail
