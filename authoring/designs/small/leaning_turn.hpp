// A turn whose rate leans towards one end of its piece or gathers in its middle, for courses whose stated ends
// ask for an uneven bend at a held speed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "authoring/design.hpp"

namespace reef::authoring {

/// Turns by `total_deg` over `records` records at a rate that leans towards the end (`lean` > 0) or the start,
/// and gathers towards both ends (`ends` > 0) or the middle: a record's share grows as 1 - lean + 2 lean t plus
/// ends (3 (2t - 1)^2 - 1), t running from 0 to 1 over the piece.
inline void leaning_turn(Design& d, double total_deg, std::int32_t records, double ends, double lean) {
  std::vector<double> weight(static_cast<std::size_t>(records));
  double sum = 0.0;
  for (std::int32_t i = 0; i < records; ++i) {
    const double t = (i + 0.5) / records;
    const double u = 2.0 * t - 1.0;
    const double w = std::max(0.0, 1.0 - lean + 2.0 * lean * t + ends * (3.0 * u * u - 1.0));
    weight[static_cast<std::size_t>(i)] = w;
    sum += w;
  }
  for (const double w : weight) d.turn_by(total_deg * w / sum, 1);
}

}  // namespace reef::authoring
