// Stated relations between big tracks: near mirror images, level counterparts from either side and parallel
// openings. Each is checked over the records the two tracks are stated to share the shape of, their lead-ins, to
// within the stated offset.
#include "authoring/conformance.hpp"
#include "authoring/designs/big/families.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

// 51001 mirrors 40000 about the vertical centre line, 9 units left of and 5 below its image (10.3 units), facing
// 300 against the image's 299, stepping (-1, 0) where 40000 steps (+1, 0): over both lead-ins, 89 records.
REEF_TRACK_FACTS(big, 51001) {
  facts.near_image_of(SizeClass::big, 40000, Transform::mirror_x(568), 89, 10.3, 1).record(1, 1428 - 9, -88 - 5, 300);
  return facts;
}

// 30016 mirrors 30014 about the horizontal centre line, 19 units right of and 7 below its image (20.2 units),
// facing exactly 122, stepping (+2, -1) where 30014 steps (+2, +1): over 30016's 85 lead-in steps.
REEF_TRACK_FACTS(big, 30016) {
  facts.near_image_of(SizeClass::big, 30014, Transform::mirror_y(320), 86, 20.3, 0).record(1, -262 + 19, 770 - 7, 122);
  return facts;
}

// Looser: 30052 starts 15 units from the image of 30019's start about the horizontal centre line, facing 117
// where the image faces 111; the steps mirror each other over both lead-ins.
REEF_TRACK_FACTS(big, 30052) {
  facts.near_image_of(SizeClass::big, 30019, Transform::mirror_y(320), 89, 15.5, 6);
  return facts;
}

// Loosely again: 50016 starts 32 units from the image of 10016's start about the vertical centre line, facing 217
// against the image's 218, but opens with (-1, -2) where the image steps (-2, -2).
REEF_TRACK_FACTS(big, 50016) {
  facts.near_image_of(SizeClass::big, 10016, Transform::mirror_x(568), 1, 32.5, 1).lead_in_at_least(-1, -2, 1);
  return facts;
}

// Level counterparts, one from each side: 50027 (height 329) for 20000 (height 302), 50002 (height 175) for
// 10002 (height 173), each within its start's distance of the other's mirror image over both lead-ins.
REEF_TRACK_FACTS(big, 50027) {
  facts.near_image_of(SizeClass::big, 20000, Transform::mirror_x(568), 89, 31.4, 0);
  return facts;
}

REEF_TRACK_FACTS(big, 50002) {
  facts.near_image_of(SizeClass::big, 10002, Transform::mirror_x(568), 89, 28.1, 0);
  return facts;
}

// Parallel openings: the same step and starts close together. 10013 runs 11 units from 10012 over its 65 lead-in
// steps, facing 90 like it; then 10012 stays level and 10013 bends upward.
REEF_TRACK_FACTS(big, 10013) {
  facts.near_image_of(SizeClass::big, 10012, Transform::shift(0, 0), 66, 11.5, 0);
  return facts;
}

// 30056's opening runs parallel to 30020's, 7 units away: its 85 steps are 30020's moved from its start to 30056's.
REEF_TRACK_FACTS(big, 30056) {
  constexpr const big_rows::Member& m = big_rows::row(30056);
  constexpr const big_rows::Member& other = big_rows::row(30020);
  facts.image_of(SizeClass::big, other.id, Transform::shift(m.x - other.x, m.y - other.y), m.lead_steps + 1);
  return facts;
}

// 30015 runs 25 units from 30012 over both lead-ins, facing 54 against 55.
REEF_TRACK_FACTS(big, 30015) {
  facts.near_image_of(SizeClass::big, 30012, Transform::shift(0, 0), 95, 25.0, 1);
  return facts;
}

// 30055 runs 53 units from 30019 over both lead-ins, facing 68 against 69.
REEF_TRACK_FACTS(big, 30055) {
  facts.near_image_of(SizeClass::big, 30019, Transform::shift(0, 0), 97, 53.5, 1);
  return facts;
}

}  // namespace
}  // namespace reef::authoring
