// Statements about where the small tracks start and end against the field.
#include "authoring/facts/small/folder_kit.hpp"

namespace reef::authoring {
namespace {

using namespace small_folder;

// The first statement settles which tracks start inside, the second where each of the two families
// may start, and the third that the inside starts and the stated places cover each other.
void starts_inside(Facts& facts) {
  exactly(facts, "16 tracks start inside the field: the rings and the spins", join({as_ids(kRings), as_ids(kSpins)}),
          [](const Track& t) { return inside_field(t.records[0]); });
  facts.folder_holds("the rings start at x 568 to 570, (408, 320), (728, 320) and (541, 57), the spins at the centre",
                     [](Tracks folder) -> Found {
                       std::string found;
                       for (const Track& t : folder) {
                         const TrackPoint& p = t.records[0];
                         // The conditional spans the whole chain of alternatives: a spin must
                         // start exactly at the centre, anything else at one of the ring places.
                         // It is worked out for each track, but the family test below lets only
                         // rings and spins be reported.
                         const bool ok = among(kSpins, t.id)
                                             ? p.x == kFieldCentreX && p.y == kFieldCentreY
                                             : (p.x >= 568 && p.x <= 570) || (p.x == 408 && p.y == 320) ||
                                                   (p.x == 728 && p.y == 320) || (p.x == 541 && p.y == 57);
                         if (among(join({as_ids(kRings), as_ids(kSpins)}), t.id) && !ok) found += num(t.id) + " at " + at(p) + " ";
                       }
                       if (found.empty()) return std::nullopt;
                       return found;
                     });
  // On or next to the line x = 568: within 2 units of it, at the four heights of the circles' tops and bottoms.
  facts.folder_holds(
      "the 16 that start inside: at the centre, on or next to x = 568 at heights 40, 100, 155 and "
      "600, at (408, 320) and (728, 320), or at (541, 57)",
      [](Tracks folder) -> Found {
        const std::int32_t heights[] = {40, 100, 155, 600};
        const TrackPoint places[] = {{408, 320, 0, 0}, {728, 320, 0, 0}, {541, 57, 0, 0}};
        std::vector<std::int32_t> heights_seen;
        std::vector<bool> place_seen(std::size(places), false);
        bool centre_seen = false;
        std::string found;
        for (const Track& t : folder) {
          const TrackPoint& p = t.records[0];
          if (!inside_field(p)) continue;
          // Accepts x from 566 to 570, but only at the four heights. The ring statement above is
          // narrower in x, 568 to 570, and leaves the height open there, so neither check replaces
          // the other.
          const bool on_line = std::abs(p.x - kFieldCentreX) <= 2 &&
                               std::find(std::begin(heights), std::end(heights), p.y) != std::end(heights);
          const bool centre = p.x == kFieldCentreX && p.y == kFieldCentreY;
          bool place = false;
          for (std::size_t i = 0; i < std::size(places); ++i) {
            // Sets two flags at once: `place` clears this track, and `place_seen` remembers over
            // the whole folder that the spot is in use.
            if (p.x == places[i].x && p.y == places[i].y) place = place_seen[i] = true;
          }
          if (on_line) heights_seen.push_back(p.y);
          centre_seen = centre_seen || centre;
          if (!on_line && !centre && !place) found += (found.empty() ? "" : "; ") + num(t.id) + " at " + at(p);
        }
        // The reverse direction: the loop above finds starts at unlisted places, and from here on
        // each listed height, place and the centre must have been used by some track.
        for (const std::int32_t h : heights) {
          if (std::find(heights_seen.begin(), heights_seen.end(), h) == heights_seen.end())
            found += (found.empty() ? "" : "; ") + std::string("none at height ") + num(h);
        }
        for (std::size_t i = 0; i < std::size(places); ++i) {
          if (!place_seen[i]) found += (found.empty() ? "" : "; ") + std::string("none at ") + at(places[i]);
        }
        if (!centre_seen) found += (found.empty() ? "" : "; ") + std::string("none at the centre");
        if (found.empty()) return std::nullopt;
        return found;
      });
}

void starts_outside(Facts& facts) {
  // Distance here is `beyond_field`, past the one edge line the point is furthest past. A start
  // 200 units left of the field and 200 below it counts as 200.
  facts.folder_counts("136 start outside, 67 to 528 units beyond the field, half of them more than about 270",
                     [](Tracks folder) -> Found {
                       std::vector<std::int32_t> beyond;
                       for (const Track& t : folder) {
                         if (!inside_field(t.records[0])) beyond.push_back(beyond_field(t.records[0]));
                       }
                       std::sort(beyond.begin(), beyond.end());
                       // Must come before the median and the calls to `front` and `back`, which
                       // need at least one element.
                       if (beyond.empty()) return "none";
                       // For 136 starts this averages indices 67 and 68 of the sorted distances.
                       // The result may lie from 256.5 to 283.5 to pass as about 270.
                       const double median = (beyond[(beyond.size() - 1) / 2] + beyond[beyond.size() / 2]) / 2.0;
                       if (beyond.size() == 136 && beyond.front() == 67 && beyond.back() == 528 && about(median, 270))
                         return std::nullopt;
                       return num(std::int64_t(beyond.size())) + ", " + num(beyond.front()) + " to " +
                              num(beyond.back()) + ", half beyond " + fixed1(median);
                     });
  // How far a start lies from the field is its distance to the field's nearest point, beyond a corner to the
  // corner itself. The text fixes 87 of the outside starts, 50 of them more than 270 units out; the other 49 are
  // placed so that 68 in all, half of the 136, lie further out than 270.
  number_of(facts, "half of the 136 outside starts, 68, lie more than 270 units from the field", 68,
            [](const Track& t) {
              const TrackPoint& p = t.records[0];
              // At most one of the two differences on an axis is positive, and 0 stands when the
              // point is within the field's span. A start 200 left and 200 below gives hypot(200,
              // 200), about 282.8, so it counts here though `beyond_field` says 200.
              const double dx = std::max({0, -p.x, p.x - kFieldWidth}), dy = std::max({0, -p.y, p.y - kFieldHeight});
              return std::hypot(dx, dy) > 270.0;
            });
}

// Beyond an edge: past that edge line and within the other edges' span; beyond a corner: past two edge lines.
void starts_by_side(Facts& facts) {
  // The flags say which edge lines a start is past, with y growing upwards.
  struct Side {
    const char* name;
    std::int32_t count;
    bool left, right, below, above;
  };
  // The counts add up to 136, 91 beyond an edge and 45 beyond a corner, the number that
  // `starts_outside` states. Moving a start from one side to another means changing two rows.
  static constexpr Side kSides[] = {{"above the top edge", 35, false, false, false, true},
                                    {"beyond the left edge", 28, true, false, false, false},
                                    {"beyond the bottom edge", 20, false, false, true, false},
                                    {"beyond the right edge", 8, false, true, false, false},
                                    {"beyond the bottom-left corner", 20, true, false, true, false},
                                    {"beyond the top-left corner", 16, true, false, false, true},
                                    {"beyond the top-right corner", 6, false, true, false, true},
                                    {"beyond the bottom-right corner", 3, false, true, true, false}};
  for (const Side& side : kSides) {
    number_of(facts, num(side.count) + " start " + side.name, side.count, [side](const Track& t) {
      const TrackPoint& p = t.records[0];
      // All four comparisons must agree, the false ones too, so a start at (-50, -10) belongs to
      // the bottom-left corner and not also to the left edge. A point exactly on an edge line is
      // not past it.
      return (p.x < 0) == side.left && (p.x > kFieldWidth) == side.right && (p.y < 0) == side.below &&
             (p.y > kFieldHeight) == side.above;
    });
  }
}

void ends(Facts& facts) {
  each(facts, "every track ends outside the field", [](const Track& t) -> Found {
    if (!inside_field(t.records.back())) return std::nullopt;
    return "the last record at " + at(t.records.back());
  });
  // Bounds each track by itself and names the one that strays. The next statement asks that the
  // limits 178 and 428 are really reached, which this one would not notice.
  each(facts, "every whole track ends outside the field, 178 to 428 units beyond an edge", [](const Track& t) -> Found {
    if (!among(kWhole, t.id)) return std::nullopt;
    const std::int32_t d = beyond_field(t.records.back());
    if (d >= 178 && d <= 428) return std::nullopt;
    return at(t.records.back()) + ", " + num(d) + " units beyond";
  });
  facts.folder_holds("the whole tracks end from 178 to 428 units beyond an edge", [](Tracks folder) -> Found {
    std::int32_t lo = 10000, hi = 0;
    for (const std::int32_t id : kWhole) {
      const std::int32_t d = beyond_field(find(folder, id)->records.back());
      lo = std::min(lo, d), hi = std::max(hi, d);
    }
    if (lo == 178 && hi == 428) return std::nullopt;
    return num(lo) + " to " + num(hi);
  });
}

// The list of 71 leaves out 10008 and 10010, whose 101-step lead-ins keep them outside until record 102.
void openings_outside(Facts& facts) {
  // The ids written out here come to 57, so kSchool has to supply the other 14. `join` sorts the
  // list, which the binary search below needs.
  const Ids outside71 = join({{101, 102},
                              range(104, 108),
                              range(112, 114),
                              {1002, 1007, 1029, 2005, 2009},
                              range(3001, 3010),
                              range(4001, 4007),
                              {10000, 10001, 10003, 10004, 10009, 10011},
                              range(10014, 10022),
                              as_ids(kSchool),
                              {20001, 20002, 30002, 30056},
                              range(30060, 30062),
                              range(30064, 30066)});
  facts.folder_counts("the list of the tracks whose whole opening lies outside the field holds 71",
                      [outside71](Tracks shipped) -> Found {
                        // Counts shipped tracks that are listed, not the list's entries, so an id
                        // without a track lowers the number. `exactly` below walks the folder's
                        // tracks and would not report such an id.
                        const auto listed = std::count_if(shipped.begin(), shipped.end(), [&](const Track& t) {
                          return std::binary_search(outside71.begin(), outside71.end(), t.id);
                        });
                        if (listed == 71) return std::nullopt;
                        return num(std::int64_t(listed));
                      });
  exactly(facts, "the whole opening lies outside the field in the 71 listed tracks, and in 10008 and 10010",
          join({outside71, {10008, 10010}}), [](const Track& t) {
            // The opening is the first 85 records. The size test comes first because `begin() +
            // 85` would run past the end of a shorter track, which counts as not lying outside.
            return t.records.size() >= 85 && std::none_of(t.records.begin(), t.records.begin() + 85, inside_field);
          });
}

// A function of statements takes effect only when it is called here, where it adds to the `facts`
// that are returned.
REEF_FOLDER_FACTS(small) {
  starts_inside(facts);
  starts_outside(facts);
  starts_by_side(facts);
  ends(facts);
  openings_outside(facts);
  return facts;
}

}  // namespace
}  // namespace reef::authoring
