// Stated facts of the spins 10101, 10102 and 10104: the records and lengths the text states, and how long each spins,
// as its row has it.
#include <string>

#include "authoring/conformance.hpp"
#include "authoring/designs/small/spins.hpp"

namespace reef::authoring {
namespace {

using Track = std::span<const TrackPoint>;
using Found = std::optional<std::string>;

// Records first to last stand at the centre and face what `rotation_at(k)` gives.
Facts& spin(Facts& facts, std::string says, std::int32_t first, std::int32_t last,
            std::int32_t (*rotation_at)(std::int32_t)) {
  return facts.holds(std::move(says), [=](Track t) -> Found {
    for (std::int32_t k = first; k <= last; ++k) {
      if (static_cast<std::size_t>(k) > t.size()) return "the track holds only " + std::to_string(t.size());
      const TrackPoint& p = t[static_cast<std::size_t>(k - 1)];
      if (p.x != 568 || p.y != 320 || p.rotation != rotation_at(k)) {
        return "record " + std::to_string(k) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
               ") facing " + std::to_string(p.rotation) + ", expected (568, 320) facing " +
               std::to_string(rotation_at(k));
      }
    }
    return std::nullopt;
  });
}

// 360 - floor(k / 2), up written as 360 once the spin comes round.
std::int32_t counter_clockwise_at(std::int32_t k) {
  const std::int32_t r = (360 - (k / 2) % 360) % 360;
  return r == 0 ? 360 : r;
}

// floor((k - 1) / 2), up written as 0.
std::int32_t clockwise_at(std::int32_t k) { return ((k - 1) / 2) % 360; }

// The design's own choice: the spin goes on to the record its row leaves from (10101's 3061, which with 10102's
// 3422 makes 10102's record k + 1 face 360 minus 10101's record k for as long as 10101 spins).
Facts& spins_until_its_row_leaves(Facts& facts, std::string says, std::int32_t (*rotation_at)(std::int32_t)) {
  const Result<spins::Spin> row = spins::spin(facts.id());
  if (!row) return row_reads(facts, row.error());
  return spin(facts, "records 1 to " + std::to_string(row->until) + " " + says, 1, row->until, rotation_at);
}

REEF_TRACK_FACTS(small, 10101) {
  facts.length_about(3500).record(1, 568, 320, 360).record(2, 568, 320, 359).record(3, 568, 320, 359).record(
      93, 568, 320, 314);
  spin(facts, "records 1 to 93 at the centre facing 360 - floor(k/2)", 1, 93, counter_clockwise_at);
  return spins_until_its_row_leaves(facts, "at the centre facing 360 - floor(k/2)", counter_clockwise_at);
}

REEF_TRACK_FACTS(small, 10102) {
  facts.length_about(3800).record(1, 568, 320, 0).record(2, 568, 320, 0).record(3, 568, 320, 1).record(98, 568,
                                                                                                       320, 48);
  spin(facts, "records 1 to 98 at the centre facing floor((k-1)/2)", 1, 98, clockwise_at);
  return spins_until_its_row_leaves(facts, "at the centre facing floor((k-1)/2)", clockwise_at);
}

REEF_TRACK_FACTS(small, 10104) {
  facts.length_about(1400).record(1, 568, 320, 360).record(93, 568, 320, 314);
  spin(facts, "records 1 to 93 at the centre facing 360 - floor(k/2)", 1, 93, counter_clockwise_at);
  return facts;
}

}  // namespace
}  // namespace reef::authoring
