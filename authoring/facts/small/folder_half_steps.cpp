// Statements about the small tracks' half steps: how often they come at each speed, and where none may be missing.
#include "authoring/designs/small/cruises_pieces.hpp"
#include "authoring/facts/piece_row.hpp"
#include "authoring/facts/small/folder_kit.hpp"
#include "authoring/facts/small/half_step_measures.hpp"

namespace reef::authoring {
namespace {

using namespace small_folder;

// Spins do not travel; 10008, 10010 and 40001 to 40004 have their own cadence, and so have 10009 and 10011 as
// images of 10010. At one unit per record a half step would stand still, so the speed-1 crossings have none.
// The slow rings' half steps (0.2 degrees of arc among 0.4) are lost in the rounding, so the windows skip rings.
bool own_cadence(const Track& t) { return among(kUTurns, t.id) || among(families::kFastRings, t.id); }

bool moving(const Track& t) { return !among(kSpins, t.id) && !own_cadence(t); }

// The half steps where the speed holds from `lo` to below `hi`, over the moving tracks that `picks` picks.
HalfSteps held_half_steps(Tracks folder, const std::function<bool(const Track&)>& picks, double lo, double hi) {
  HalfSteps all;
  for (const Track& t : folder) {
    if (!moving(t) || !picks(t)) continue;
    for (const HeldStep& s : held_steps(t.records)) {
      if (!s.held || s.speed < lo || s.speed >= hi) continue;
      all.travel += s.length;
      all.count += s.half ? 1 : 0;
    }
  }
  return all;
}

bool every_track(const Track&) { return true; }

Found about_85(const HalfSteps& h, double within) {
  if (h.count > 0 && std::fabs(h.spacing() - 85.0) <= 85.0 * within) return std::nullopt;
  return "one in " + fixed1(h.count > 0 ? h.spacing() : h.travel) + " units over " + fixed1(h.travel);
}

// Where the speed holds at 4 and more: over the moving tracks together, each family, and each band of speeds.
void where_the_speed_holds(Facts& facts) {
  struct Band {
    const char* says;
    double lo, hi;
  };
  static constexpr Band kBands[] = {{"at 4 to 5", kFastFrom, 5.5},
                                    {"at 6 to 7", 5.5, 7.5},
                                    {"at 8 to 9", 7.5, 9.5},
                                    {"at 10 to 11", 9.5, 11.5},
                                    {"at 12 to 13", 11.5, 14.0}};
  facts.folder_holds(
      "where the speed holds at 4 units per record and more, half steps come about once every 85 units of travel; "
      "a step at a change of speed is no half step",
      [](Tracks folder) { return about_85(held_half_steps(folder, every_track, kFastFrom, 99), 0.05); });
  for (const auto& [name, ids] : {std::pair<const char*, std::span<const std::int32_t>>{"cruises", kCruises},
                                 {"dashes", kDashes},
                                 {"crossings", kCrossings}}) {
    facts.folder_holds(
        std::string("in the ") + name + ", half steps come about once every 85 units where the speed holds",
        [ids = ids](Tracks folder) {
          const auto member = [&](const Track& t) { return among(ids, t.id); };
          return about_85(held_half_steps(folder, member, kFastFrom, 99), 0.05);
        });
  }
  for (const Band& band : kBands) {
    facts.folder_holds(
        std::string("half steps come once every 72 to 98 units where the speed holds ") + band.says,
        [band](Tracks folder) { return about_85(held_half_steps(folder, every_track, band.lo, band.hi), 0.15); });
  }
}

// Fast stretches and stairs have theirs too. 30000's 59 records from 119 to 178 hold its burst's 308.6 units at
// 10 and the 169.5 after it at 6 only as whole steps: 31 steps of 10 and 28 of 6 make 478, so no half step fits.
// Where its burst starts and the run after it ends are the goals its row reaches (a row that cannot be read fails
// 30000's own facts).
void none_missing(Facts& facts) {
  PieceRow burst(piece_cruises::kRows, 30000);
  const std::int32_t from = burst.goal(0).record, to = burst.goal(1).record;
  each(facts,
       "nowhere does the speed hold at 4 or more for 130 units of travel without a half step, but in 30000's "
       "records " + num(from) + " to " + num(to),
       [from, to](const Track& t) -> Found {
         if (!moving(t)) return std::nullopt;
         const bool in_burst = t.id == 30000;
         const auto gaps = gaps_without_half_steps(t.records, 130.0, in_burst ? std::size_t(from + 1) : 0,
                                                   in_burst ? std::size_t(to) : 0);
         if (gaps.empty()) return std::nullopt;
         const Gap& g = gaps.front();
         return fixed1(g.travel) + " units over records " + num(std::int64_t(g.from)) + " to " + num(std::int64_t(g.to));
       });
}

void slow_and_own_cadences(Facts& facts) {
  facts.folder_holds(
      "half steps come about once every 85 units of travel, at 2 and 3 units per record", [](Tracks folder) -> Found {
        HalfSteps all;
        for (const Track& t : folder) {
          if (among(kSpins, t.id) || among(kRings, t.id) || own_cadence(t) ||
              among(families::kSpeedOneCrossings, t.id))
            continue;
          const HalfSteps h = slow_half_steps(t.records);
          all.travel += h.travel, all.count += h.count;
        }
        if (about(all.spacing(), 85)) return std::nullopt;
        return "one in " + fixed1(all.spacing()) + " units over " + fixed1(all.travel);
      });
  each(facts, "half steps come every 40 to 50 units in 10008, 10010 and 40001 to 40004", [](const Track& t) -> Found {
    if (!among({10008, 10010, 40001, 40002, 40003, 40004}, t.id)) return std::nullopt;
    const HalfSteps h = fast_half_steps(t.records);
    if (h.spacing() >= 40 && h.spacing() <= 50) return std::nullopt;
    return "one in " + fixed1(h.spacing()) + " units over " + fixed1(h.travel);
  });
}

REEF_FOLDER_FACTS(small) {
  where_the_speed_holds(facts);
  none_missing(facts);
  slow_and_own_cadences(facts);
  return facts;
}

}  // namespace
}  // namespace reef::authoring
