// Stated facts of the slow big crossings.
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "authoring/conformance.hpp"
#include "authoring/facts/big/member_facts.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring {
namespace {

using big_facts::member;

// The fish faces about 30 degrees (28 to 32) away from the direction of its lead-in step.
Facts& askew(Facts& facts) {
  return facts.holds(
      "faces about 30 degrees off its lead-in step", [](std::span<const TrackPoint> t) -> std::optional<std::string> {
        if (t.size() < 2) return "no step";
        // With x given before y this is a bearing as the rotations count it: 0 along +y, 90 along
        // +x, growing clockwise. A step of (3, 5) gives about 31 degrees. Only the step from
        // record 1 to record 2 is looked at.
        const double step_deg = std::atan2(double(t[1].x - t[0].x), double(t[1].y - t[0].y)) * 180.0 / 3.14159265358979;
        // The absolute value lets the fish face to either side of its step.
        const double off = std::fabs(shortest_turn_deg(step_deg, t[0].rotation));
        if (off >= 28.0 && off <= 32.0) return std::nullopt;
        return std::to_string(off) + " degrees off";
      });
}

// askew adds its check to the facts that member returns; 30050, 30051 and 30053 state the member's
// facts without it.
REEF_TRACK_FACTS(big, 30017) { return askew(member(facts, big_rows::row(30017))); }
REEF_TRACK_FACTS(big, 30050) { return member(facts, big_rows::row(30050)); }
REEF_TRACK_FACTS(big, 30051) { return member(facts, big_rows::row(30051)); }
REEF_TRACK_FACTS(big, 30053) { return member(facts, big_rows::row(30053)); }
REEF_TRACK_FACTS(big, 40000) { return askew(member(facts, big_rows::row(40000))); }
REEF_TRACK_FACTS(big, 51001) { return askew(member(facts, big_rows::row(51001))); }

}  // namespace
}  // namespace reef::authoring
