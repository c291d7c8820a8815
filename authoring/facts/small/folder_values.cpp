// Statements about the values of the small tracks' records: their ranges, the up facing, turns, steps and standing still.
#include "authoring/facts/small/folder_kit.hpp"

namespace reef::authoring {
namespace {

using namespace small_folder;

// The first statement bounds each track's values and the second requires the folder as a whole to
// reach those bounds, so a limit cannot be too loose. A changed limit has to be changed in both,
// and in their texts.
void value_ranges(Facts& facts) {
  each(facts, "every aux is -2, x from -504 to 1664, y from -472 to 1114, rotation 0 to 360",
       [](const Track& t) -> Found {
         for (std::size_t k = 0; k < t.records.size(); ++k) {
           const TrackPoint& p = t.records[k];
           // Rotation may be 0 as well as 360, since the records write straight up either way.
           if (p.aux != kAux || p.x < -504 || p.x > 1664 || p.y < -472 || p.y > 1114 || p.rotation < 0 ||
               p.rotation > 360)
             return "record " + num(std::int64_t(k + 1)) + " is {" + num(p.x) + "," + num(p.y) + "," + num(p.rotation) +
                    "," + num(p.aux) + "}";
         }
         return std::nullopt;
       });
  facts.folder_holds("x reaches -504 and 1664, y -472 and 1114", [](Tracks folder) -> Found {
    // Starting from 0 hides nothing, because the expected minimums are negative and the maximums
    // positive; an empty folder ends at 0 to 0 and fails.
    std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (const Track& t : folder) {
      for (const TrackPoint& p : t.records) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
    }
    if (x0 == -504 && x1 == 1664 && y0 == -472 && y1 == 1114) return std::nullopt;
    return "x " + num(x0) + " to " + num(x1) + ", y " + num(y0) + " to " + num(y1);
  });
}

// Compares the rotation as written, so 0 and 360 count as different values here although they face
// the same way.
void facing_up(Facts& facts) {
  exactly(facts, "rotation 0 stands only in 10001 and 10102", {10001, 10102}, [](const Track& t) {
    return std::any_of(t.records.begin(), t.records.end(), [](const TrackPoint& p) { return p.rotation == 0; });
  });
  // Anywhere in a track, not only at its start: no other track faces exactly up on its course or its lead-out.
  exactly(facts, "straight up is written 360 in 106, 1004, 1029, 2003, 10021, 10101, 10104 and 20002, and in no other",
          {106, 1004, 1029, 2003, 10021, 10101, 10104, 20002}, [](const Track& t) {
            return std::any_of(t.records.begin(), t.records.end(),
                               [](const TrackPoint& p) { return p.rotation == 360; });
          });
}

void turns(Facts& facts) {
  facts.folder_holds("1005 turns from 6 to 349 between two records", [](Tracks folder) -> Found {
    const auto& r = find(folder, 1005)->records;
    // Written as k + 1 < size because size() - 1 would wrap around for a track without records.
    for (std::size_t k = 0; k + 1 < r.size(); ++k) {
      // Through 0 this is a turn of 17 degrees, not 343, so it stays within the limit of 25 stated
      // next.
      if (r[k].rotation == 6 && r[k + 1].rotation == 349) return std::nullopt;
    }
    return "no such turn";
  });
  each(facts, "the rotation changes by at most 25 degrees from one record to the next", [](const Track& t) -> Found {
    for (std::size_t k = 0; k + 1 < t.records.size(); ++k) {
      const std::int32_t turn = angle_between_deg(t.records[k].rotation, t.records[k + 1].rotation);
      // k counts from 0 and records from 1, so the pair at k = 0 is reported as the turn into
      // record 2.
      if (turn > 25) return num(turn) + " degrees into record " + num(std::int64_t(k + 2));
    }
    return std::nullopt;
  });
  // Testing for equality is enough, as the statement before rules out larger turns.
  exactly(facts, "only 1022 turns by 25 degrees between two records", {1022}, [](const Track& t) {
    for (std::size_t k = 0; k + 1 < t.records.size(); ++k) {
      if (angle_between_deg(t.records[k].rotation, t.records[k + 1].rotation) == 25) return true;
    }
    return false;
  });
}

void steps(Facts& facts) {
  each(facts, "no step is longer than 13.6 units or moves more than 13 along an axis", [](const Track& t) -> Found {
    for (std::size_t k = 0; k + 1 < t.records.size(); ++k) {
      const TrackPoint& a = t.records[k];
      const TrackPoint& b = t.records[k + 1];
      // The margin of 0.01 is needed: a step of (13, 4) is 13.601 units long, which 13.6 alone
      // would reject.
      if (step_length(a, b) > 13.6 + 0.01 || std::abs(b.x - a.x) > 13 || std::abs(b.y - a.y) > 13)
        return "(" + num(b.x - a.x) + ", " + num(b.y - a.y) + ") into record " + num(std::int64_t(k + 2));
    }
    return std::nullopt;
  });
  exactly(facts, "1004, 1022 and 1024 move 13.6 units in a step", {1004, 1022, 1024}, [](const Track& t) {
    for (std::size_t k = 0; k + 1 < t.records.size(); ++k) {
      // With whole coordinates the next shorter step is (10, 9), 13.454 units, so 13.55 separates
      // it from (13, 4) and (11, 8).
      if (step_length(t.records[k], t.records[k + 1]) > 13.55) return true;
    }
    return false;
  });
}

// Turns in place stand still by design; elsewhere only the extra record before a lead-out may.
void standing_still(Facts& facts) {
  each(facts, "apart from turns in place, only a repeated record stands still, once", [](const Track& t) -> Found {
    if (among(kSpins, t.id)) return std::nullopt;
    std::int32_t still = 0;
    for (std::size_t k = 0; k + 1 < t.records.size(); ++k) {
      const TrackPoint& a = t.records[k];
      const TrackPoint& b = t.records[k + 1];
      if (a.x != b.x || a.y != b.y) continue;
      // A changed rotation fails at once. Otherwise the first repeat raises the count to 1 and
      // passes, and a second fails, so three equal records in a row, being two pairs, are rejected
      // too.
      if (a.rotation != b.rotation || ++still > 1)
        return "records " + num(std::int64_t(k + 1)) + " and " + num(std::int64_t(k + 2)) + " at " + at(a);
    }
    return std::nullopt;
  });
}

REEF_FOLDER_FACTS(small) {
  value_ranges(facts);
  facing_up(facts);
  turns(facts);
  steps(facts);
  standing_still(facts);
  return facts;
}

}  // namespace
}  // namespace reef::authoring
