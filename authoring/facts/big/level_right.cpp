// Stated facts of the level-from-the-right big tracks: facing 270 with a lead-in of (-2, 0).
#include "authoring/conformance.hpp"
#include "authoring/facts/big/member_facts.hpp"

namespace reef::authoring {
namespace {

using big_facts::member;

REEF_TRACK_FACTS(big, 50001) { return member(facts, big_rows::row(50001)); }
REEF_TRACK_FACTS(big, 50002) { return member(facts, big_rows::row(50002)); }
REEF_TRACK_FACTS(big, 50027) { return member(facts, big_rows::row(50027)); }

}  // namespace
}  // namespace reef::authoring
