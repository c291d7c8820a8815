// Stated facts of the level-from-the-left big tracks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "authoring/conformance.hpp"

namespace reef::authoring {
namespace {

// What the folder says of every big track: a start 136 to 383 units beyond the field's nearest point and an end
// 178 to 428 units beyond an edge line.
Facts& folder_facts(Facts& facts) {
  facts.holds("starts 136 to 383 units beyond the field", [](std::span<const TrackPoint> t) -> std::optional<std::string> {
    const double dx = std::max({0.0, -double(t.front().x), double(t.front().x) - 1136.0});
    const double dy = std::max({0.0, -double(t.front().y), double(t.front().y) - 640.0});
    const double d = std::hypot(dx, dy);
    if (d >= 136.0 && d <= 383.0) return std::nullopt;
    return "start " + std::to_string(d) + " units beyond";
  });
  facts.holds("ends 178 to 428 units beyond an edge", [](std::span<const TrackPoint> t) -> std::optional<std::string> {
    const std::int32_t x = t.back().x, y = t.back().y;
    const std::int32_t beyond = std::max({-x, x - 1136, -y, y - 640});
    if (beyond >= 178 && beyond <= 428) return std::nullopt;
    return "end " + std::to_string(beyond) + " units beyond";
  });
  return facts;
}

// A member's line: first record facing 90, a lead-in of (+2, 0) for at least `steps` steps, about `records`.
Facts& member(Facts& facts, std::int32_t x, std::int32_t y, std::int32_t steps, std::int32_t records) {
  facts.record(1, x, y, 90).lead_in_at_least(2, 0, steps).length_about(records);
  return folder_facts(facts);
}

REEF_TRACK_FACTS(big, 10001) { return member(facts, -336, 47, 96, 1000); }
REEF_TRACK_FACTS(big, 10002) { return member(facts, -303, 173, 92, 850); }
REEF_TRACK_FACTS(big, 10003) { return member(facts, -318, 377, 92, 950); }
REEF_TRACK_FACTS(big, 20000) { return member(facts, -323, 302, 92, 850); }
REEF_TRACK_FACTS(big, 30011) { return member(facts, -241, 599, 93, 900); }
REEF_TRACK_FACTS(big, 30020) { return member(facts, -240, 287, 93, 800); }

// Parallel opening with 30020, 7 units away; after exactly 85 steps a level course at 2.5.
REEF_TRACK_FACTS(big, 30056) {
  facts.record(1, -238, 280, 90)
      .lead_in(2, 0, 85)
      .length_about(700)
      .image_of(SizeClass::big, 30020, Transform::shift(2, -7), 86)
      .rotations_within(87, 340, 90, 90)
      .mean_speed(87, 340, 2.5, 0.1);
  return folder_facts(facts);
}

}  // namespace
}  // namespace reef::authoring
