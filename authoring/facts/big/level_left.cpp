// Stated facts of the level-from-the-left big tracks.
#include <cstdint>

#include "authoring/conformance.hpp"
#include "authoring/facts/big/member_facts.hpp"

namespace reef::authoring {
namespace {

REEF_TRACK_FACTS(big, 10001) { return big_facts::member(facts, big_rows::row(10001)); }
REEF_TRACK_FACTS(big, 10002) { return big_facts::member(facts, big_rows::row(10002)); }
REEF_TRACK_FACTS(big, 10003) { return big_facts::member(facts, big_rows::row(10003)); }
REEF_TRACK_FACTS(big, 20000) { return big_facts::member(facts, big_rows::row(20000)); }
REEF_TRACK_FACTS(big, 30011) { return big_facts::member(facts, big_rows::row(30011)); }
REEF_TRACK_FACTS(big, 30020) { return big_facts::member(facts, big_rows::row(30020)); }

// Parallel opening with 30020, 7 units away; after exactly 85 steps a level course at 2.5.
REEF_TRACK_FACTS(big, 30056) {
  big_facts::member(facts, big_rows::row(30056))
      .image_of(SizeClass::big, 30020, Transform::shift(2, -7), 86)
      .rotations_within(87, 340, 90, 90)
      .mean_speed(87, 340, 2.5, 0.1);
  return facts;
}

}  // namespace
}  // namespace reef::authoring
