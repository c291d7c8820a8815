// Stated facts of the big tracks falling from above the right half.
#include "authoring/conformance.hpp"
#include "authoring/facts/big/member_facts.hpp"

namespace reef::authoring {
namespace {

using big_facts::course_speed;
using big_facts::holding;
using big_facts::member;
using big_facts::Steps;
using big_facts::turning_to;

REEF_TRACK_FACTS(big, 50012) {
  member(facts, 1117, 894, 198, -1, -3, 61, Steps::exact, 450);
  turning_to(facts, 63, 88, 147, 198, 208);
  return course_speed(facts, 63, 147, 3.4);
}

REEF_TRACK_FACTS(big, 50013) {
  member(facts, 1487, 760, 238, -3, -2, 64, Steps::exact, 600);
  holding(facts, 66, 185, 237, 238);
  return course_speed(facts, 66, 185, 3.2);
}

REEF_TRACK_FACTS(big, 50016) {
  member(facts, 1395, 714, 217, -1, -2, 77, Steps::exact, 750);
  holding(facts, 79, 218, 217, 218);
  return course_speed(facts, 79, 218, 2.7);
}

REEF_TRACK_FACTS(big, 50110) {
  member(facts, 1230, 811, 255, -4, -1, 53, Steps::exact, 450);
  turning_to(facts, 55, 80, 129, 255, 248);
  return course_speed(facts, 55, 129, 4.0);
}

}  // namespace
}  // namespace reef::authoring
