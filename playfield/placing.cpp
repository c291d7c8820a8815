/*
 * Builds the tables that `place` reads for each circle: turns by whole degree, and circle offsets
 * packed two to an entry.
 */
#include "playfield/placing.hpp"

namespace reef::playfield::detail {

std::vector<Turn> make_turns() {
  std::vector<Turn> turns;
  turns.reserve(reef::detail::kSinCos.size());
  for (const reef::detail::SinCos& t : reef::detail::kSinCos)
    turns.push_back({Quad{t.cos, -t.sin, t.cos, -t.sin}, Quad{t.sin, t.cos, t.sin, t.cos}});
  return turns;
}

std::vector<OffsetPair> make_offsets(std::span<const HitCircle> circles) {
  std::vector<OffsetPair> pairs((circles.size() + 1) / 2, OffsetPair{});
  for (std::size_t i = 0; i < circles.size(); ++i) {
    const auto x = static_cast<double>(circles[i].x), y = static_cast<double>(circles[i].y);
    // Even circles fill lanes 0 and 1, odd ones 2 and 3. Of three circles the last goes to pair 1,
    // whose upper lanes stay zero.
    const std::size_t half = 2 * (i % 2);
    OffsetPair& p = pairs[i / 2];
    p.across[half] = p.across[half + 1] = x;
    p.along[half] = p.along[half + 1] = y;
  }
  return pairs;
}

}  // namespace reef::playfield::detail
