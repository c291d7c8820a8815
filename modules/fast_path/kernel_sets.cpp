// The one list of kernel sets, best first: a set is chosen once, the first whose processor runs here.
#include "modules/fast_path/kernel_set.hpp"

#include "modules/fast_path/x86/cpu_features.hpp"

namespace reef::detail {

// Each set's .cpp defines its kSet.
namespace avx2 { extern const KernelSet kSet; }
namespace sse2 { extern const KernelSet kSet; }
namespace neon { extern const KernelSet kSet; }
namespace portable { extern const KernelSet kSet; }

namespace {

const KernelSet* const kSets[] = {
#if REEF_X86_VECTOR_CODE
    &avx2::kSet,
    &sse2::kSet,
#endif
#if defined(__aarch64__)
    &neon::kSet,
#endif
    &portable::kSet,
};

}  // namespace

std::span<const KernelSet* const> kernel_sets() noexcept { return kSets; }

const KernelSet& chosen_kernels() noexcept {
  static const KernelSet& chosen = [] () -> const KernelSet& {
    for (const KernelSet* set : kSets) {
      if (set->runs_here()) return *set;
    }
    return portable::kSet;
  }();
  return chosen;
}

const KernelSet& portable_kernels() noexcept { return portable::kSet; }

}  // namespace reef::detail
