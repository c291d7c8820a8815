// Stated facts of the level-from-the-right big tracks: facing 270 with a lead-in of (-2, 0).
#include "authoring/conformance.hpp"
#include "authoring/facts/big/member_facts.hpp"

namespace reef::authoring {
namespace {

using big_facts::member;
using big_facts::Steps;

REEF_TRACK_FACTS(big, 50001) { return member(facts, 1519, 354, 270, -2, 0, 88, Steps::at_least, 1100); }
REEF_TRACK_FACTS(big, 50002) { return member(facts, 1467, 175, 270, -2, 0, 88, Steps::at_least, 950); }
REEF_TRACK_FACTS(big, 50027) { return member(facts, 1475, 329, 270, -2, 0, 88, Steps::at_least, 800); }

}  // namespace
}  // namespace reef::authoring
