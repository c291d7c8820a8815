// Stated facts of the big folder as a whole: listed lengths, lead-in speeds, what the IDs show, the number of
// records, and the relations that no two big tracks have.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "authoring/conformance.hpp"
#include "authoring/designs/big/member.hpp"
#include "authoring/facts/big/member_facts.hpp"
#include "authoring/facts/big/short_crossings.hpp"
#include "authoring/track_families.hpp"
#include "tracks/rotation.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring {
namespace {

using Tracks = std::span<const FolderTrack>;
using Found = std::optional<std::string>;

std::string num(std::int64_t v) { return std::to_string(v); }

std::string big(std::int32_t id) { return "big " + num(id); }

std::string pose(const TrackPoint& p) { return "(" + num(p.x) + ", " + num(p.y) + ") facing " + num(p.rotation); }

// The step into record 2, counted from 1. A track of fewer than two records gets a default Step,
// so step_into is not asked for a record the track does not hold.
Step first_step(const FolderTrack& t) { return t.records.size() < 2 ? Step{} : step_into(t.records, 2); }

// A short crossing's listed length, as its row holds it.
Facts& listed_length(Facts& f, std::int32_t id) {
  const Result<big_facts::ShortCrossing> row = big_facts::short_crossing(id);
  if (!row) return row_reads(f, row.error());
  const big_facts::ShortCrossing c = *row;
  return f.folder_holds(big(c.id) + " holds " + num(c.records) + " records", [c](Tracks all) -> Found {
    for (const FolderTrack& t : all) {
      if (t.id != c.id) continue;
      if (t.records.size() == std::size_t(c.records)) return std::nullopt;
      return num(std::int64_t(t.records.size()));
    }
    return "no " + big(c.id);
  });
}

// ---- where the tracks start -----------------------------------------------------------------------------------------

// A track that starts facing up, or nearly: the facing its line states is its row's, a short crossing's or a family
// member's, read while the facts run.
struct Up {
  // An `id` of 0 marks an unused slot of Side::up.
  std::int32_t id, rotation;
};

constexpr Up up(std::int32_t id) { return {id, 0}; }

// The facing record 1 of big `id` has in its row.
Result<std::int32_t> start_facing(std::int32_t id) {
  if (families::among(families::kShortCrossings, id)) {
    const Result<big_facts::ShortCrossing> c = big_facts::short_crossing(id);
    if (!c) return c.error();
    return c->rotation;
  }
  const Result<big_rows::Member> m = big_rows::member(id);
  if (!m) return m.error();
  return m->rotation;
}

// The tracks below 50000 start from the left, at an x of at most `x`; those from 50000 up from the right, at an x
// of at least `x`. Each faces `lo` to `hi`, but for those that start facing up or nearly.
struct Side {
  bool from_50000;
  std::int32_t x, lo, hi;
  // Slots left out of the initialiser are zero, and the fact's text skips them. A fourth exception
  // on one side needs a larger array.
  Up up[3];
};

constexpr Side kSides[] = {
    {.from_50000 = false, .x = 380, .lo = 29, .hi = 142,
     .up = {up(30018)}},
    {.from_50000 = true, .x = 974, .lo = 198, .hi = 311,
     .up = {up(50011), up(50014), up(50015)}},
};

Facts& starts_on(Facts& f, Side side) {
  for (Up& u : side.up) {
    if (u.id == 0) continue;
    const Result<std::int32_t> facing = start_facing(u.id);
    if (!facing) return row_reads(f, facing.error());
    u.rotation = *facing;
  }
  std::string says = "every track " + std::string(side.from_50000 ? "from 50000 up" : "below 50000") +
                     " starts at an x of " + (side.from_50000 ? "at least " : "at most ") + num(side.x) + " facing " +
                     num(side.lo) + " to " + num(side.hi) + ", or up:";
  for (const Up& u : side.up) {
    if (u.id != 0) says += (says.back() == ':' ? " " : ", ") + num(u.id) + " facing " + num(u.rotation);
  }
  return f.folder_holds(says, [side](Tracks all) -> Found {
    for (const FolderTrack& t : all) {
      if ((t.id >= 50000) != side.from_50000) continue;
      const TrackPoint& p = t.records.front();
      const Up* up = std::find_if(std::begin(side.up), std::end(side.up), [&](const Up& u) { return u.id == t.id; });
      const bool facing = up != std::end(side.up) ? p.rotation == up->rotation
                                                  : p.rotation >= side.lo && p.rotation <= side.hi;
      if (!facing || (side.from_50000 ? p.x < side.x : p.x > side.x)) return big(t.id) + " starts at " + pose(p);
    }
    return std::nullopt;
  });
}

// ---- exact relations between whole tracks --------------------------------------------------------------------------

enum class Relation { shifted, mirrored_about_vertical, mirrored_about_horizontal, half_turned };

// The pair check walks this list, so a new Relation has to be added here as well as to the two
// switches, or it is not looked for.
constexpr Relation kRelations[] = {Relation::shifted, Relation::mirrored_about_vertical,
                                   Relation::mirrored_about_horizontal, Relation::half_turned};

const char* relation_text(Relation r) {
  switch (r) {
    case Relation::shifted: return "a shifted copy";
    case Relation::mirrored_about_vertical: return "a mirror image about a vertical line";
    case Relation::mirrored_about_horizontal: return "a mirror image about a horizontal line";
    case Relation::half_turned: return "a half turn";
  }
  return "";
}

// Whether `b` is, record for record, the image of `a` under `r`, with the line, the centre or the shift wherever
// the two first records put it.
bool exactly_related(std::span<const TrackPoint> a, std::span<const TrackPoint> b, Relation r) {
  // Tracks of different lengths are unrelated, which settles many pairs before any record is
  // compared. The test for empty also guards the reads of record 1 below.
  if (a.size() != b.size() || a.empty()) return false;
  // A mirror about x = c sends x to 2c - x, so a point and its image add up to 2c. First records
  // at x = -200 and x = 1336 give a sum of 1136, the line x = 568. Keeping the sum instead of c
  // avoids halving an odd number.
  const std::int32_t sum_x = a[0].x + b[0].x, sum_y = a[0].y + b[0].y;
  const std::int32_t shift_x = b[0].x - a[0].x, shift_y = b[0].y - a[0].y;
  for (std::size_t k = 0; k < a.size(); ++k) {
    const TrackPoint& p = a[k];
    TrackPoint want = p;
    switch (r) {
      case Relation::shifted:
        want = {p.x + shift_x, p.y + shift_y, p.rotation, p.aux};
        break;
      case Relation::mirrored_about_vertical:
        // Facing 90 (right) becomes 270 (left), and 360 becomes 0.
        want = {sum_x - p.x, p.y, 360 - p.rotation, p.aux};
        break;
      case Relation::mirrored_about_horizontal:
        // Facing 360 (up) becomes -180 and facing 54 becomes 126, so the result can be negative.
        want = {p.x, sum_y - p.y, 180 - p.rotation, p.aux};
        break;
      case Relation::half_turned:
        // Facing 270 becomes 450, beyond a full turn.
        want = {sum_x - p.x, sum_y - p.y, p.rotation + 180, p.aux};
        break;
    }
    // The facings computed above can lie outside 1 to 360, so they go through same_facing instead
    // of a plain comparison. `aux` is not compared: tracks that differ only there still count as
    // related.
    if (b[k].x != want.x || b[k].y != want.y || !same_facing(b[k].rotation, want.rotation)) return false;
  }
  return true;
}

// ---- starts near the image of another's start ----------------------------------------------------------------------

// The images that would make a right-hand entry a copy of a left-hand one: about the field's centre lines and
// through its centre.
struct Image {
  const char* name;
  Transform transform;

  // The image of a step: the step between the images of its two ends.
  Step step(Step s) const {
    // Taking the difference of two images cancels the transform's fixed offset. About x = 568 the
    // origin goes to (1136, 0) and (2, 0) to (1134, 0), so the step (2, 0) becomes (-2, 0).
    const TrackPoint from = transform.apply({}), to = transform.apply({.x = s.dx, .y = s.dy});
    return {to.x - from.x, to.y - from.y};
  }
};

constexpr Image kImages[] = {
    {"mirror image about x = 568", Transform::mirror_x(kFieldCentreX)},
    {"mirror image about y = 320", Transform::mirror_y(kFieldCentreY)},
    {"half-turn image about (568, 320)", Transform::half_turn(kFieldCentreX, kFieldCentreY)},
};

// Pairs (below 50000, from 50000 up) whose starts lie close to each other's image: the twins named by the
// descriptions (40000 and 51001, the level counterparts 20000 and 50027, 10002 and 50002), and 50004, whose
// stated start (1264, -122) with step (-2, +1) lies 1.4 units from the half-turn image of 10005's start.
constexpr std::pair<std::int32_t, std::int32_t> kNamedPairs[] = {
    {40000, 51001}, {20000, 50027}, {10002, 50002}, {10005, 50004}};

// The shortest track is `kShortest`, of the length its row holds; the lengths range to about 1,450.
Facts& lengths_range(Facts& f, const big_facts::ShortCrossing& kShortest) {
  const std::string says = "from " + num(kShortest.records) + " records (" + num(kShortest.id) +
                           ") to about 1,450, half of them more than about 760";
  return f.folder_counts(says, [kShortest](Tracks all) -> Found {
    std::vector<std::size_t> lengths;
    std::int32_t shortest = 0;
    std::size_t least = 0;
    for (const FolderTrack& t : all) {
      lengths.push_back(t.records.size());
      if (shortest == 0 || t.records.size() < least) {
        shortest = t.id;
        least = t.records.size();
      }
    }
    if (lengths.empty()) return "no tracks";
    std::sort(lengths.begin(), lengths.end());
    const auto longest = static_cast<double>(lengths.back());
    const auto median = static_cast<double>(lengths[lengths.size() / 2]);
    if (shortest != kShortest.id || least != std::size_t(kShortest.records)) {
      return "the shortest is " + big(shortest) + " with " + num(std::int64_t(least));
    }
    if (longest < 1450 * 0.95 || longest > 1450 * 1.05) return "the longest holds " + num(std::int64_t(longest));
    if (median < 760 * 0.95 || median > 760 * 1.05) return "the middle length is " + num(std::int64_t(median));
    return std::nullopt;
  });
}

// The shortest lead-in is `kShortest`'s, as long as its row holds it; the longest runs over 90 steps.
Facts& lead_ins_range(Facts& f, const big_facts::ShortCrossing& kShortest) {
  const std::string says =
      "lead-ins last from " + num(kShortest.lead_in.steps) + " steps (" + num(kShortest.id) + ") to more than 90";
  return f.folder_counts(says, [kShortest](Tracks all) -> Found {
    std::int32_t shortest = 0, least = 0, most = 0;
    for (const FolderTrack& t : all) {
      const Step s = first_step(t);
      std::int32_t k = 0;
      while (static_cast<std::size_t>(k + 1) < t.records.size()) {
        const TrackPoint& a = t.records[static_cast<std::size_t>(k)];
        const TrackPoint& b = t.records[static_cast<std::size_t>(k + 1)];
        if (Step{b.x - a.x, b.y - a.y} != s || b.rotation != t.records.front().rotation) break;
        ++k;
      }
      if (shortest == 0 || k < least) {
        shortest = t.id;
        least = k;
      }
      most = std::max(most, k);
    }
    if (shortest != kShortest.id || least != kShortest.lead_in.steps) {
      return "the shortest is " + big(shortest) + "'s, " + num(least) + " steps";
    }
    if (most <= 90) return "the longest runs " + num(most) + " steps";
    return std::nullopt;
  });
}

REEF_FOLDER_FACTS(big) {
  for (const std::int32_t id : families::kShortCrossings) listed_length(facts, id);

  facts.folder_counts("31 of the 51 lead-ins step 2 to 2.24 units", [](Tracks all) -> Found {
    std::int32_t count = 0;
    for (const FolderTrack& t : all) {
      const double v = first_step(t).length();
      count += v >= 2.0 - 1e-9 && v <= 2.245;
    }
    if (count == 31) return std::nullopt;
    return num(count);
  });

  facts.folder_holds("every lead-in steps 1 to 6.4 units", [](Tracks all) -> Found {
    for (const FolderTrack& t : all) {
      const double v = first_step(t).length();
      if (v < 1.0 - 1e-9 || v > 6.405) return big(t.id) + " steps " + num(std::llround(v * 100)) + " hundredths";
    }
    return std::nullopt;
  });

  for (const Side& side : kSides) starts_on(facts, side);

  facts.folder_counts("about 40,000 records in all (within 5 percent)", [](Tracks all) -> Found {
    std::size_t total = 0;
    for (const FolderTrack& t : all) total += t.records.size();
    if (total >= 38000 && total <= 42000) return std::nullopt;
    return num(static_cast<std::int64_t>(total));
  });

  // The shortest track and the shortest lead-in are 30054's.
  if (const Result<big_facts::ShortCrossing> shortest = big_facts::short_crossing(30054); shortest) {
    lengths_range(facts, *shortest);
    lead_ins_range(facts, *shortest);
  } else {
    row_reads(facts, shortest.error());
  }

  facts.folder_holds("no two tracks are exact mirror images, half turns or shifted copies of each other",
                     [](Tracks all) -> Found {
                       for (std::size_t i = 0; i < all.size(); ++i) {
                         for (std::size_t j = i + 1; j < all.size(); ++j) {
                           for (const Relation r : kRelations) {
                             if (exactly_related(all[i].records, all[j].records, r)) {
                               return big(all[j].id) + " is " + relation_text(r) + " of " + big(all[i].id);
                             }
                           }
                         }
                       }
                       return std::nullopt;
                     });

  facts.folder_holds(
      "no track from 50000 up starts within 30 units of an image of the start of one below 50000 with the matching "
      "lead-in step, apart from the named pairs",
      [](Tracks all) -> Found {
        for (const FolderTrack& right : all) {
          if (right.id < 50000) continue;
          for (const FolderTrack& left : all) {
            if (left.id >= 50000) continue;
            if (std::find(std::begin(kNamedPairs), std::end(kNamedPairs), std::pair(left.id, right.id)) !=
                std::end(kNamedPairs)) {
              continue;
            }
            for (const Image& image : kImages) {
              const TrackPoint at = image.transform.apply(left.records.front());
              const TrackPoint& start = right.records.front();
              const double off = std::hypot(double(start.x - at.x), double(start.y - at.y));
              if (off <= 30.0 && image.step(first_step(left)) == first_step(right)) {
                return big(right.id) + " starts " + num(std::llround(off)) + " units from the " + image.name +
                       " of " + big(left.id) + "'s start, with the matching step";
              }
            }
          }
        }
        return std::nullopt;
      });

  facts.folder_holds("every track starts 136 to 383 units beyond the field and ends outside it", [](Tracks all) -> Found {
    for (const FolderTrack& t : all) {
      if (auto off = big_facts::starts_beyond_field(t.records.front())) return big(t.id) + ": " + *off;
      if (inside_field(t.records.back())) return big(t.id) + " ends inside at " + pose(t.records.back());
    }
    return std::nullopt;
  });

  facts.folder_holds("straight up is written as 360", [](Tracks all) -> Found {
    for (const FolderTrack& t : all) {
      for (std::size_t k = 0; k < t.records.size(); ++k) {
        if (t.records[k].rotation == 0) return big(t.id) + " writes 0 at record " + num(std::int64_t(k + 1));
      }
    }
    return std::nullopt;
  });

  return facts;
}

}  // namespace
}  // namespace reef::authoring
