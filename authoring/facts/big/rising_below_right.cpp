// Stated facts of the big tracks rising from below the right half: straight up at 3 or 4 units, then leaning left or
// right.
#include "authoring/conformance.hpp"
#include "authoring/facts/big/member_facts.hpp"

namespace reef::authoring {
namespace {

using big_facts::course_speed;
using big_facts::member;
using big_facts::turning_to;

// Beyond the bottom-right corner; 53 steps of (0, +4) facing 353, then a course at 3.8 bending left to 326.
REEF_TRACK_FACTS(big, 50011) {
  member(facts, big_rows::row(50011));
  turning_to(facts, 55, 105, 164, 353, 326);
  return course_speed(facts, 55, 164, 3.8);
}

REEF_TRACK_FACTS(big, 50014) {
  member(facts, big_rows::row(50014));
  turning_to(facts, 72, 97, 176, 360, 354);
  return course_speed(facts, 72, 176, 3.0);
}

// Below the bottom edge at x 974; the course turns right, through up, to 2.
REEF_TRACK_FACTS(big, 50015) {
  member(facts, big_rows::row(50015));
  turning_to(facts, 76, 96, 175, 360, 2);
  return course_speed(facts, 76, 175, 2.8);
}

}  // namespace
}  // namespace reef::authoring
