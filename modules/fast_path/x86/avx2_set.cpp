// The record logic compiled for x86-64 processors with AVX2, asked for at run time.
#include "modules/fast_path/x86/cpu_features.hpp"

#if REEF_X86_VECTOR_CODE
#include "modules/fast_path/record_logic.hpp"
#include "modules/fast_path/x86/avx2_kernels.hpp"

namespace reef::detail::avx2 {
using Kernels = x86::Avx2Kernels;
#define REEF_KERNEL_TARGET REEF_AVX2
#include "modules/fast_path/record_logic.inc"
}  // namespace reef::detail::avx2
#endif
