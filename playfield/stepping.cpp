#include "playfield/stepping.hpp"

#include <algorithm>
#include <cstdint>

#include "modules/fast_path/kernel_set.hpp"
#include "modules/fast_path/x86/cpu_features.hpp"

namespace reef::playfield::detail {
namespace {

// Each fish reads its own track at its own record, a line of memory nobody else touches. This tick's record is
// asked for this many fish before it is needed: enough to cover a read from the shared cache while other cores
// keep it busy, few enough to stay in the first-level cache until used.
constexpr std::size_t kAhead = 16;

// Advances one fish and places its circles; false when its track is finished instead.
template <std::size_t C, bool Wide>
[[gnu::always_inline]] inline bool step_one(PoseStepper& stepper, const Turn* turns, const OffsetPair* in,
                                            std::size_t c, Centre* out) noexcept {
  if (stepper.advance() == PoseStepper::Step::finished) [[unlikely]]
    return false;
  const TrackPoint& pose = stepper.pose();
  // The next line of the track, which the fish reaches within four ticks: by then it has come from wherever it
  // was, and this tick's ask finds it close at hand. It may lie past the track's end, which a prefetch allows.
  __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(&pose) + 64));
  place<C, Wide>(pose, turns, in, c, out);
  return true;
}

template <std::size_t C, bool Wide>  // the kind's count of circles, 0 for any count; see place
[[gnu::always_inline]] inline std::size_t step_all(std::span<PoseStepper> steppers, std::span<const OffsetPair> offsets,
                                                   std::size_t circles, std::span<const Turn> turns, Centre* placed,
                                                   std::uint32_t* finished) noexcept {
  const std::size_t c = C != 0 ? C : circles;
  // The kind's offsets as locals, which no store of placing can be taken to change: they stay in registers.
  OffsetPair own[C != 0 ? (C + 1) / 2 : 1];
  if constexpr (C != 0) std::copy_n(offsets.data(), (C + 1) / 2, own);
  const OffsetPair* const in = C != 0 ? own : offsets.data();
  PoseStepper* const s = steppers.data();
  const std::size_t n = steppers.size();
  std::size_t done = 0;
  const auto step_at = [&](std::size_t at) {
    if (!step_one<C, Wide>(s[at], turns.data(), in, c, placed + at * c))
      finished[done++] = static_cast<std::uint32_t>(at);
  };
  // From the back, so that the finished fish come out highest first. The first few are asked for before the loop.
  for (std::size_t i = n; i > n - std::min(n, kAhead);) __builtin_prefetch(&s[--i].pose() + 1);
  std::size_t i = n;
  for (; i > kAhead; --i) {
    __builtin_prefetch(&s[i - 1 - kAhead].pose() + 1);
    step_at(i - 1);
  }
  for (; i > 0; --i) step_at(i - 1);
  return done;
}

// The kinds' counts of circles that get a loop of their own; any other count takes the general one.
template <std::size_t C>
std::size_t step_plain(std::span<PoseStepper> steppers, std::span<const OffsetPair> offsets, std::size_t circles,
                       std::span<const Turn> turns, Centre* placed, std::uint32_t* finished) noexcept {
  return step_all<C, false>(steppers, offsets, circles, turns, placed, finished);
}

#if REEF_X86_VECTOR_CODE
// The same loop built for AVX: two circles at once, with the same results as the plain one.
template <std::size_t C>
REEF_AVX std::size_t step_wide(std::span<PoseStepper> steppers, std::span<const OffsetPair> offsets,
                               std::size_t circles, std::span<const Turn> turns, Centre* placed,
                               std::uint32_t* finished) noexcept {
  return step_all<C, true>(steppers, offsets, circles, turns, placed, finished);
}
#endif

using StepFn = std::size_t (*)(std::span<PoseStepper>, std::span<const OffsetPair>, std::size_t, std::span<const Turn>,
                               Centre*, std::uint32_t*) noexcept;

template <std::size_t C>
StepFn pick(bool wide) noexcept {
#if REEF_X86_VECTOR_CODE
  if (wide) return step_wide<C>;
#endif
  (void)wide;
  return step_plain<C>;
}

// The loop for each count of circles, chosen once.
struct ByCount {
  StepFn loops[5];  // by count, 0 for any count above 4
  explicit ByCount(bool wide) noexcept
      : loops{pick<0>(wide), pick<1>(wide), pick<2>(wide), pick<3>(wide), pick<4>(wide)} {}
  StepFn operator[](std::size_t circles) const noexcept { return loops[circles < std::size(loops) ? circles : 0]; }
};

}  // namespace

std::size_t step_school(std::span<PoseStepper> steppers, std::span<const OffsetPair> offsets, std::size_t circles,
                        std::span<const Turn> turns, Centre* placed, std::uint32_t* finished) noexcept {
  // The reader's choice of kernels decides here too.
  static const ByCount loops(reef::detail::chosen_kernels().wide_doubles);
  return loops[circles](steppers, offsets, circles, turns, placed, finished);
}

std::size_t step_school_plain(std::span<PoseStepper> steppers, std::span<const OffsetPair> offsets, std::size_t circles,
                              std::span<const Turn> turns, Centre* placed, std::uint32_t* finished) noexcept {
  static const ByCount loops(false);
  return loops[circles](steppers, offsets, circles, turns, placed, finished);
}

}  // namespace reef::playfield::detail
