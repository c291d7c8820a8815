// Stated facts of the brisk big tracks from the left.
#include "authoring/conformance.hpp"
#include "authoring/facts/big/member_facts.hpp"

namespace reef::authoring {
namespace {

using big_facts::course_speed;
using big_facts::holding;
using big_facts::member;
using big_facts::turning_to;

// Beyond the bottom-left corner; 73 steps of (+3, +1), then a course at 2.8 turning to 73.
REEF_TRACK_FACTS(big, 10011) {
  member(facts, big_rows::row(10011));
  turning_to(facts, 75, 90, 189, 75, 73);
  return course_speed(facts, 75, 189, 2.8);
}

// 75 steps of (+3, 0), then a level course at 3.1 facing 90 to 91.
REEF_TRACK_FACTS(big, 10012) {
  member(facts, big_rows::row(10012));
  holding(facts, 77, 376, 90, 91);
  return course_speed(facts, 77, 376, 3.1);
}

// 65 steps of (+3, 0), then a course at 3.3 bending upward, turning to 83.
REEF_TRACK_FACTS(big, 10013) {
  member(facts, big_rows::row(10013));
  turning_to(facts, 67, 92, 211, 90, 83);
  return course_speed(facts, 67, 211, 3.3);
}

// Above the top-left corner; 56 steps of (+4, 0), then a course at 3.8 bending downward, turning to 109.
REEF_TRACK_FACTS(big, 10015) {
  member(facts, big_rows::row(10015));
  turning_to(facts, 58, 93, 152, 90, 109);
  return course_speed(facts, 58, 152, 3.8);
}

}  // namespace
}  // namespace reef::authoring
