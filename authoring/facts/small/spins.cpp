// Stated facts of the spins 10101, 10102 and 10104: the records and lengths the text states, and how long each spins,
// as its row has it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <reef/tracks/track_point.hpp>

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
      if (p.x != kFieldCentreX || p.y != kFieldCentreY || p.rotation != rotation_at(k)) {
        return "record " + std::to_string(k) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
               ") facing " + std::to_string(p.rotation) + ", expected (" + std::to_string(kFieldCentreX) + ", " +
               std::to_string(kFieldCentreY) + ") facing " +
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
Facts& spins_until_its_row_leaves(Facts& facts, const spins::Spin& row, std::string says,
                                  std::int32_t (*rotation_at)(std::int32_t)) {
  return spin(facts, "records 1 to " + std::to_string(row.until) + " " + says, 1, row.until, rotation_at);
}

// A spin that starts as its row has it: record 1 its start, the record its row holds to a facing at the centre facing
// it, and the spin `says` from record 1 through that record and on to the record its row leaves from.
Facts& spins_from_its_start(Facts& facts, const std::string& says, std::int32_t (*rotation_at)(std::int32_t)) {
  const Result<spins::Spin> row = spins::spin(facts.id());
  if (!row) return row_reads(facts, row.error());
  const std::int32_t held = row->pin_record;
  facts.record(1, row->x, row->y, row->rotation);
  if (held > 0) {
    facts.record(held, kFieldCentreX, kFieldCentreY, row->pin_rotation);
    spin(facts, "records 1 to " + std::to_string(held) + " " + says, 1, held, rotation_at);
  }
  return spins_until_its_row_leaves(facts, *row, says, rotation_at);
}

REEF_TRACK_FACTS(small, 10101) {
  facts.length_about(3500).record(2, kFieldCentreX, kFieldCentreY, 359).record(3, kFieldCentreX, kFieldCentreY, 359);
  return spins_from_its_start(facts, "at the centre facing 360 - floor(k/2)", counter_clockwise_at);
}

REEF_TRACK_FACTS(small, 10102) {
  facts.length_about(3800).record(2, kFieldCentreX, kFieldCentreY, 0).record(3, kFieldCentreX, kFieldCentreY, 1);
  return spins_from_its_start(facts, "at the centre facing floor((k-1)/2)", clockwise_at);
}

// 10104 opens as 10101 does: at the centre facing 360 - floor(k/2) through the records its row takes of 10101.
REEF_TRACK_FACTS(small, 10104) {
  const Result<spins::Spin> row = spins::spin(facts.id());
  if (!row) return row_reads(facts, row.error());
  const std::int32_t last = row->opening_records;
  facts.length_about(1400)
      .record(1, kFieldCentreX, kFieldCentreY, counter_clockwise_at(1))
      .record(last, kFieldCentreX, kFieldCentreY, counter_clockwise_at(last));
  return spin(facts, "records 1 to " + std::to_string(last) + " at the centre facing 360 - floor(k/2)", 1, last,
              counter_clockwise_at);
}

}  // namespace
}  // namespace reef::authoring
