// The record logic compiled for every x86-64 processor, with SSE2.
#include "modules/fast_path/x86/cpu_features.hpp"

#if REEF_X86_VECTOR_CODE
#include "modules/fast_path/record_logic.hpp"
#include "modules/fast_path/x86/sse2_kernels.hpp"

namespace reef::detail::sse2 {
using Kernels = x86::Sse2Kernels;
#define REEF_KERNEL_TARGET
#include "modules/fast_path/record_logic.inc"
}  // namespace reef::detail::sse2
#endif
