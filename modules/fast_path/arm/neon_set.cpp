// The record logic compiled for 64-bit ARM processors, with NEON.
#if defined(__aarch64__)
#include "modules/fast_path/arm/neon_kernels.hpp"
#include "modules/fast_path/record_logic.hpp"

namespace reef::detail::neon {
using Kernels = arm::NeonKernels;
#define REEF_KERNEL_TARGET
#include "modules/fast_path/record_logic.inc"
}  // namespace reef::detail::neon
#endif
