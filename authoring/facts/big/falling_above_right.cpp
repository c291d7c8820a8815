// Stated facts of the big tracks falling from above the right half.
#include "authoring/conformance.hpp"
#include "authoring/facts/big/member_facts.hpp"

namespace reef::authoring {
namespace {

using big_facts::course_speed;
using big_facts::holding;
using big_facts::member;
using big_facts::turning_to;

// Over records 63 to 147 the mean step is 3.4, give or take 0.17, while the facing turns from 198
// to 208.
REEF_TRACK_FACTS(big, 50012) {
  member(facts, big_rows::row(50012));
  turning_to(facts, 63, 88, 147, 198, 208);
  return course_speed(facts, 63, 147, 3.4);
}

// The facing stays at 237 or 238 over records 66 to 185, at 3.2 within 0.16.
REEF_TRACK_FACTS(big, 50013) {
  member(facts, big_rows::row(50013));
  holding(facts, 66, 185, 237, 238);
  return course_speed(facts, 66, 185, 3.2);
}

// The facing stays at 217 or 218 over records 79 to 218.
REEF_TRACK_FACTS(big, 50016) {
  member(facts, big_rows::row(50016));
  holding(facts, 79, 218, 217, 218);
  return course_speed(facts, 79, 218, 2.7);
}

// Turns the other way, counter-clockwise, from 255 down to 248.
REEF_TRACK_FACTS(big, 50110) {
  member(facts, big_rows::row(50110));
  turning_to(facts, 55, 80, 129, 255, 248);
  return course_speed(facts, 55, 129, 4.0);
}

}  // namespace
}  // namespace reef::authoring
