// The big families' openings as their table states them: the facings and the lead-in steps of each family's
// members. The members are those the track manifest files under the family, so a track filed under the wrong
// family fails its new family's statement.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/conformance.hpp"
#include "authoring/track_manifest.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring {
namespace {

using Tracks = std::span<const FolderTrack>;
using Found = std::optional<std::string>;

// Both ends count as inside, so a single allowed facing is written with lo equal to hi, as {90,
// 90}.
struct Facings {
  std::int32_t lo, hi;
};

struct LeadStep {
  std::int32_t dx, dy;
};

// One family's row of the table: the facings of its first records and the steps of its lead-ins.
struct Opening {
  std::string_view family;
  // Goes into the fact's statement only. The check reads facings and steps, so a change to either
  // has to be made in this text too.
  std::string_view says;
  std::vector<Facings> facings;
  std::vector<LeadStep> steps;
};

const std::vector<Opening>& openings() {
  // Built on the first call and kept until the program ends. The facts registered below hold
  // references to its elements, so the table must not become a local or be changed after that.
  static const std::vector<Opening> all = {
      {"level-left", "facing 90, lead-in step (+2, 0)", {{90, 90}}, {{2, 0}}},
      {"rising-lower-left", "facing 54 to 69 (30010: 32), lead-in step (+2, +1) (30010: (+1, +2))",
       {{54, 69}, {32, 32}}, {{2, 1}, {1, 2}}},
      {"falling-upper-left", "facing 113 to 130 (10016 and 30008: 142), lead-in step (+2, -1), (+2, -2) or (+1, -2)",
       {{113, 130}, {142, 142}}, {{2, -1}, {2, -2}, {1, -2}}},
      {"brisk-left", "facing 75 or 90, lead-in step (+3, +1), (+3, 0) or (+4, 0)", {{75, 75}, {90, 90}},
       {{3, 1}, {3, 0}, {4, 0}}},
      {"slow", "facing 29 to 90 (51001: 300), lead-in step (0, +1), (+1, 0), (+1, +1) or (-1, 0)",
       {{29, 90}, {300, 300}}, {{0, 1}, {1, 0}, {1, 1}, {-1, 0}}},
      {"level-right", "facing 270, lead-in step (-2, 0)", {{270, 270}}, {{-2, 0}}},
      {"rising-lower-right", "facing 291 to 311, lead-in step (-2, +1)", {{291, 311}}, {{-2, 1}}},
      {"rising-below-right", "facing 353 or 360, lead-in step (0, +4) or (0, +3)", {{353, 353}, {360, 360}},
       {{0, 4}, {0, 3}}},
      {"falling-above-right", "facing 198 to 255, lead-in step (-1, -3), (-3, -2), (-1, -2) or (-4, -1)",
       {{198, 255}}, {{-1, -3}, {-3, -2}, {-1, -2}, {-4, -1}}},
      {"short", "facing 90, 360 or 51, lead-in step (+6, 0), (0, +3) or (+5, +4)", {{90, 90}, {360, 360}, {51, 51}},
       {{6, 0}, {0, 3}, {5, 4}}},
  };
  return all;
}

// An unreadable manifest and an id it does not list both give false, so the family facts pass over
// such a track instead of failing on it.
bool members_of(std::string_view family, std::int32_t id) {
  const Result<manifest::Manifest>& m = manifest::current();
  const manifest::Track* t = m ? m->find(SizeClass::big, id) : nullptr;
  return t != nullptr && t->family == family;
}

// What a member's opening breaks of its family's row, or nothing.
Found breaks(const Opening& o, const FolderTrack& t) {
  // Both the first record and the step into record 2 are read below, so a shorter track is
  // reported before either is touched.
  if (t.records.size() < 2) return "fewer than 2 records";
  const TrackPoint& first = t.records[0];
  const Step step = step_into(t.records, 2);
  const bool facing = std::any_of(o.facings.begin(), o.facings.end(),
                                  [&](const Facings& f) { return f.lo <= first.rotation && first.rotation <= f.hi; });
  const bool stepping = std::any_of(o.steps.begin(), o.steps.end(),
                                    [&](const LeadStep& s) { return s.dx == step.dx && s.dy == step.dy; });
  // The facing and the step are matched independently, each against its whole list. A level-left
  // track facing 80 with step (2, 0) matches the step but not 90 to 90, so it comes back as "faces
  // 80, steps (2, 0)".
  if (facing && stepping) return std::nullopt;
  return "faces " + std::to_string(first.rotation) + ", steps (" + std::to_string(step.dx) + ", " +
         std::to_string(step.dy) + ")";
}

REEF_FOLDER_FACTS(big) {
  for (const Opening& o : openings()) {
    facts.folder_holds(std::string(o.family) + ": " + std::string(o.says), [&o](Tracks all) -> Found {
      std::string found;
      for (const FolderTrack& t : all) {
        if (!members_of(o.family, t.id)) continue;
        // Failures are gathered rather than returned at the first, so one run names each member
        // that breaks the row, parted by semicolons.
        if (const Found f = breaks(o, t)) found += (found.empty() ? "" : "; ") + std::to_string(t.id) + " " + *f;
      }
      return found.empty() ? Found{} : found;
    });
  }
  // The facts above visit only families in the table, so a big family left out of it would go
  // unchecked. This one goes the other way, from the manifest to the table.
  facts.folder_holds("every big family of the manifest states its opening", [](Tracks) -> Found {
    std::string found;
    const Result<manifest::Manifest>& m = manifest::current();
    // Here a manifest that cannot be read fails the fact, while the family facts merely find no
    // members.
    if (!m) return m.error().to_string();
    for (const manifest::Group& g : m->groups) {
      const bool stated = std::any_of(openings().begin(), openings().end(),
                                      [&](const Opening& o) { return o.family == g.family; });
      if (g.size == SizeClass::big && !stated) found += (found.empty() ? "" : ", ") + std::string(g.family);
    }
    return found.empty() ? Found{} : "no opening for " + found;
  });
  return facts;
}

}  // namespace
}  // namespace reef::authoring
