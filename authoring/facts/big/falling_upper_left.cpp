// Stated facts of the big tracks falling from the upper left.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "authoring/conformance.hpp"
#include "authoring/facts/big/member_facts.hpp"

namespace reef::authoring {
namespace {

using big_facts::course_speed;
using big_facts::holding;
using big_facts::member;

// Left of the field, 86 steps, then a course holding 113.
REEF_TRACK_FACTS(big, 10004) {
  member(facts, big_rows::row(10004));
  return holding(facts, 88, 247, 113, 113);
}

REEF_TRACK_FACTS(big, 10005) {
  member(facts, big_rows::row(10005));
  holding(facts, 79, 218, 130, 130);
  return course_speed(facts, 79, 218, 2.6);
}

// The steep opening: 51 steps of (+2, -2) at 2.83 units, then a course at 4 whose facing swings from 142 up to 144
// and back down to 135.
REEF_TRACK_FACTS(big, 10016) {
  member(facts, big_rows::row(10016));
  facts.holds("the course's facing swings to 144 and back to 135",
              [](std::span<const TrackPoint> t) -> std::optional<std::string> {
                constexpr std::size_t kFirst = 52;  // record 53, the first course record
                std::size_t k = kFirst;
                std::int32_t top = 0;
                while (k < t.size() && t[k].rotation != 135) {
                  if (t[k].rotation < 135 || t[k].rotation > 144) {
                    return "facing " + std::to_string(t[k].rotation) + " at record " + std::to_string(k + 1);
                  }
                  top = std::max(top, t[k].rotation);
                  ++k;
                }
                if (k == t.size()) return "never back to 135";
                if (top != 144) return "swings only to " + std::to_string(top);
                return std::nullopt;
              });
  return course_speed(facts, 53, 150, 4.0);
}

REEF_TRACK_FACTS(big, 30008) { return member(facts, big_rows::row(30008)); }

REEF_TRACK_FACTS(big, 30013) {
  member(facts, big_rows::row(30013));
  holding(facts, 69, 198, 125, 125);
  return course_speed(facts, 69, 198, 3.0);
}

REEF_TRACK_FACTS(big, 30016) {
  member(facts, big_rows::row(30016));
  return holding(facts, 87, 236, 122, 122);
}

// 88 steps that end just inside the top-left corner, at (9, 634); then a course holding 119.
REEF_TRACK_FACTS(big, 30022) {
  member(facts, big_rows::row(30022));
  return holding(facts, 90, 239, 119, 119);
}

REEF_TRACK_FACTS(big, 30052) { return member(facts, big_rows::row(30052)); }

}  // namespace
}  // namespace reef::authoring
