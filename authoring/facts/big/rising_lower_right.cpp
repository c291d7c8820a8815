// Stated facts of the big tracks rising from the lower right: a lead-in of (-2, +1).
#include "authoring/conformance.hpp"
#include "authoring/facts/big/member_facts.hpp"

namespace reef::authoring {
namespace {

using big_facts::holding;
using big_facts::member;

REEF_TRACK_FACTS(big, 50003) { return member(facts, big_rows::row(50003)); }
REEF_TRACK_FACTS(big, 50004) { return member(facts, big_rows::row(50004)); }

// 84 steps, then a course holding 311.
REEF_TRACK_FACTS(big, 50005) {
  member(facts, big_rows::row(50005));
  return holding(facts, 86, 235, 311, 311);
}

}  // namespace
}  // namespace reef::authoring
