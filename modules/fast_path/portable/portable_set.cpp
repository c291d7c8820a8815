// The record logic compiled for any processor, with the portable kernels.
#include "modules/fast_path/portable/portable_kernels.hpp"
#include "modules/fast_path/record_logic.hpp"

namespace reef::detail::portable {
#define REEF_KERNEL_TARGET
#include "modules/fast_path/record_logic.inc"
}  // namespace reef::detail::portable
