// Stated facts of the level-from-the-left big tracks.
#include <cstdint>

#include "authoring/conformance.hpp"
#include "authoring/facts/big/member_facts.hpp"

namespace reef::authoring {
namespace {

// A member's line: first record facing 90, a lead-in of (+2, 0) for at least `steps` steps, about `records`.
Facts& member(Facts& facts, std::int32_t x, std::int32_t y, std::int32_t steps, std::int32_t records) {
  return big_facts::member(facts, x, y, 90, 2, 0, steps, big_facts::Steps::at_least, records);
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
  return big_facts::outside_field(facts);
}

}  // namespace
}  // namespace reef::authoring
