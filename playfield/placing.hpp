#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

#include <reef/fish/hit_circle.hpp>
#include <reef/tracks/track_point.hpp>

namespace reef::playfield::detail {

// The play field's own form of a kind's hit shape and of the turns, for placing circles by the ten thousand.
// Placing works on x and y together: one circle as a pair of doubles, two circles side by side as four. A build
// without AVX aligns four doubles to 16 bytes only, where code built for AVX takes 32 for granted: whatever holds
// them is aligned to 32 by hand.
using Pair = double __attribute__((vector_size(16)));
using Quad = double __attribute__((vector_size(32)));

/// A placed circle's centre; the radius is the kind's and is kept once per school.
struct Centre {
  double x;
  double y;
};

/// A whole-degree turn: what an offset's x adds to (x, y) per unit, and what its y adds, each twice over for two
/// circles side by side.
struct alignas(32) Turn {
  Quad cos_minus_sin;
  Quad sin_cos;
};

/// The turns of every whole degree from 0 to 360, from the same table as place_hit_shape.
std::vector<Turn> make_turns();

/// The offsets of two circles of a kind side by side: across is (x0, x0, x1, x1) and along is (y0, y0, y1, y1). In
/// a kind of an odd count of circles the upper half of the last one is unused.
struct alignas(32) OffsetPair {
  Quad across;
  Quad along;
};

/// A kind's hit shape as offset pairs.
std::vector<OffsetPair> make_offsets(std::span<const HitCircle> circles);

/// The first two of four, and the last two.
[[gnu::always_inline]] inline Pair low(const Quad& q) noexcept { return __builtin_shufflevector(q, q, 0, 1); }
[[gnu::always_inline]] inline Pair high(const Quad& q) noexcept { return __builtin_shufflevector(q, q, 2, 3); }

/// Places the `c` circles of `in` for a fish at `pose` into `out`, turned by the pose's entry of `turns` (from
/// make_turns); C is `c` when known where this is used, else 0.
/// The same circles as place_hit_shape to the last bit: term by term in the same order, x + ox cos + oy sin and
/// y + ox (-sin) + oy cos, and no fused multiply-add. Wide places two circles at once as four doubles, for code
/// built for AVX; otherwise one at a time as a pair, which is what plain SSE2 (or NEON) does best.
template <std::size_t C, bool Wide>
[[gnu::always_inline]] inline void place(const TrackPoint& pose, const Turn* turns, const OffsetPair* in, std::size_t c,
                                         Centre* out) noexcept {
  if constexpr (C != 0) c = C;
  const Turn& t = turns[reef::detail::sin_cos_index(pose.rotation)];
  const Pair at = {static_cast<double>(pose.x), static_cast<double>(pose.y)};
  if constexpr (Wide) {
    const Quad at2 = __builtin_shufflevector(at, at, 0, 1, 0, 1);
    for (std::size_t k = 0; k < c / 2; ++k) {
      const Quad xy = at2 + in[k].across * t.cos_minus_sin + in[k].along * t.sin_cos;
      std::memcpy(out + 2 * k, &xy, sizeof xy);  // one store for two circles
    }
    if (c % 2 != 0) {
      const OffsetPair& last = in[c / 2];
      const Pair xy = at + low(last.across) * low(t.cos_minus_sin) + low(last.along) * low(t.sin_cos);
      std::memcpy(out + c - 1, &xy, sizeof xy);
    }
  } else {
    const Pair cos_minus_sin = low(t.cos_minus_sin), sin_cos = low(t.sin_cos);
    for (std::size_t i = 0; i < c; ++i) {
      const OffsetPair& p = in[i / 2];
      const Pair across = i % 2 == 0 ? low(p.across) : high(p.across);
      const Pair along = i % 2 == 0 ? low(p.along) : high(p.along);
      const Pair xy = at + across * cos_minus_sin + along * sin_cos;
      std::memcpy(out + i, &xy, sizeof xy);
    }
  }
}

}  // namespace reef::playfield::detail
