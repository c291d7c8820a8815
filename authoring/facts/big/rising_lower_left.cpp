// Stated facts of the big tracks rising from the lower left.
#include "authoring/conformance.hpp"
#include "authoring/facts/big/member_facts.hpp"

namespace reef::authoring {
namespace {

using big_facts::course_speed;
using big_facts::holding;
using big_facts::member;

// Below the bottom edge at x 164; 77 steps, then a course at 2.7 holding 55.
REEF_TRACK_FACTS(big, 10110) {
  member(facts, big_rows::row(10110));
  holding(facts, 79, 228, 55, 55);
  return course_speed(facts, 79, 228, 2.7);
}

REEF_TRACK_FACTS(big, 30009) { return member(facts, big_rows::row(30009)); }

// Left of the field at height 188, the family's one steep opening: 85 steps of (+1, +2), then 2.4 holding 32.
REEF_TRACK_FACTS(big, 30010) {
  member(facts, big_rows::row(30010));
  holding(facts, 87, 176, 32, 32);
  return course_speed(facts, 87, 176, 2.4);
}

REEF_TRACK_FACTS(big, 30012) { return member(facts, big_rows::row(30012)); }
REEF_TRACK_FACTS(big, 30014) { return member(facts, big_rows::row(30014)); }
REEF_TRACK_FACTS(big, 30015) { return member(facts, big_rows::row(30015)); }
REEF_TRACK_FACTS(big, 30019) { return member(facts, big_rows::row(30019)); }

// 68 steps that end at the bottom-left corner, at (1, 3); then a course at 3 holding 61.
REEF_TRACK_FACTS(big, 30021) {
  member(facts, big_rows::row(30021));
  holding(facts, 70, 179, 61, 61);
  return course_speed(facts, 70, 179, 3.0);
}

REEF_TRACK_FACTS(big, 30023) {
  member(facts, big_rows::row(30023));
  holding(facts, 88, 207, 69, 69);
  return course_speed(facts, 88, 207, 2.5);
}

REEF_TRACK_FACTS(big, 30055) { return member(facts, big_rows::row(30055)); }

}  // namespace
}  // namespace reef::authoring
