// Statements about the small folder's six families: each track in one, and what makes a track a member of each.
#include "authoring/facts/small/folder_kit.hpp"

namespace reef::authoring {
namespace {

using namespace small_folder;

void one_family_each(Facts& facts) {
  facts.folder_holds("every track belongs to exactly one of the six families", [](Tracks folder) -> Found {
    std::string found;
    for (const Track& t : folder) {
      const int in = int(among(kCrossings, t.id)) + int(among(kCruises, t.id)) + int(among(kDashes, t.id)) +
                     int(among(kUTurns, t.id)) + int(among(kRings, t.id)) + int(among(kSpins, t.id));
      if (in != 1) found += (found.empty() ? "" : ", ") + num(t.id) + " in " + num(in);
    }
    if (found.empty()) return std::nullopt;
    return found;
  });
  facts.folder_counts("71 crossings, 36 cruises, 25 dashes, 4 U-turns, 13 rings and 3 spins", [](Tracks) -> Found {
    const std::size_t sizes[] = {kCrossings.shipped().size(), kCruises.shipped().size(), kDashes.shipped().size(),
                                 kUTurns.shipped().size(),    kRings.shipped().size(),   kSpins.shipped().size()};
    const std::size_t stated[] = {71, 36, 25, 4, 13, 3};
    if (std::equal(std::begin(sizes), std::end(sizes), std::begin(stated))) return std::nullopt;
    std::string found;
    for (const std::size_t n : sizes) found += (found.empty() ? "" : ", ") + num(std::int64_t(n));
    return found;
  });
}

// A crossing's opening is straight at one speed, 1, 2, 3, 4 or 6, its rotation never changing. The kinks of 3001
// and 3002 after 68 steps, and the whole crossings' 35-step lead-ins after which their own line follows, are
// stated for those tracks. The U-turns' 101-step lead-ins make their openings straight at one speed too, yet the
// family table names them U-turns.
void crossings(Facts& facts) {
  const Ids kinked = {3001, 3002, 30003, 30004, 30054};
  exactly(facts, "71 crossings: straight at one speed (1, 2, 3, 4 or 6) through the opening", as_ids(kCrossings),
          [kinked](const Track& t) {
            if (!has_lead_in(t) || t.records.size() < 85) return false;
            const LeadIn in = lead_in_of(t.records);
            const auto speeds = whole_speeds(in, t.records[0].rotation);
            const bool speed_ok =
                std::any_of(speeds.begin(), speeds.end(), [](std::int32_t v) { return v <= 4 || v == 6; });
            const bool turns = std::any_of(t.records.begin(), t.records.begin() + 85,
                                           [&](const TrackPoint& p) { return p.rotation != t.records[0].rotation; });
            const bool straight = in.steps() >= 84 || (among(kinked, t.id) && in.steps() >= 35);
            return speed_ok && !turns && straight && !inside_field(t.records[0]) && !among(kUTurns, t.id);
          });
}

// A cruise comes in at 2 to 6 and bends or swings; 30059's stated step (2, -6) at 156 belongs to about 6.1.
void cruises(Facts& facts) {
  each(facts, "36 cruises: in at speed 2 to 6, then the course bends by record 110", [](const Track& t) -> Found {
    if (!among(kCruises, t.id)) return std::nullopt;
    const LeadIn in = lead_in_of(t.records);
    const double hi = t.id == 30059 ? 6.15 : 6.0;
    if (!step_of_speed_within(in, t.records[0].rotation, 2.0, hi))
      return "lead-in " + step_text(in) + " facing " + num(t.records[0].rotation);
    const auto end = t.records.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(110, t.records.size()));
    if (std::all_of(t.records.begin(), end, [&](const TrackPoint& p) { return p.rotation == t.records[0].rotation; }))
      return "straight to record 110";
    if (!std::any_of(t.records.begin(), t.records.end(), inside_field)) return "never in the field";
    return std::nullopt;
  });
}

// A dash comes in fast (5 in 1026; 1014's step belongs to about 10.7) and slows to 2 (4 in 1027) in mid-field.
void dashes(Facts& facts) {
  each(facts, "25 dashes: in at speed 8 to 13, later ten records at about 2 inside the field",
       [](const Track& t) -> Found {
         if (!among(kDashes, t.id)) return std::nullopt;
         const LeadIn in = lead_in_of(t.records);
         const double lo = t.id == 1026 ? 5 : 8, hi = t.id == 1026 ? 5 : 13;
         if (!step_of_speed_within(in, t.records[0].rotation, lo, hi))
           return "lead-in " + step_text(in) + " facing " + num(t.records[0].rotation);
         const double slow = t.id == 1027 ? 4.0 : 2.0;
         const auto& r = t.records;
         for (std::size_t k = 0; k + 10 < r.size(); ++k) {
           if (!inside_field(r[k]) || !inside_field(r[k + 10])) continue;
           double sum = 0;
           for (std::size_t j = k; j < k + 10; ++j) sum += step_length(r[j], r[j + 1]);
           if (std::fabs(sum / 10 - slow) <= 0.4) return std::nullopt;
         }
         return "no slow stretch at " + fixed1(slow);
       });
}

// A U-turn enters from a side edge, turns one way by about half a turn and leaves across the same edge.
void u_turns(Facts& facts) {
  exactly(facts, "4 U-turns: in from a side edge, half a turn one way, out across the same edge", as_ids(kUTurns),
          [](const Track& t) {
            if (!has_lead_in(t) || t.records.size() < 2) return false;
            const TrackPoint& first = t.records.front();
            const TrackPoint& last = t.records.back();
            const bool level = first.y >= 0 && first.y <= kFieldHeight;
            const bool left = first.x < 0 && last.x < 0;
            const bool right = first.x > kFieldWidth && last.x > kFieldWidth;
            std::int32_t turned = 0, turning = 0;
            for (std::size_t k = 0; k + 1 < t.records.size(); ++k) {
              const std::int32_t d = turn_deg(t.records[k].rotation, t.records[k + 1].rotation);
              turned += d;
              turning += std::abs(d);
            }
            return level && (left || right) && std::abs(turned) >= 150 && std::abs(turned) <= 210 &&
                   turning <= std::abs(turned) + 15;
          });
}

// Rings start on their circle inside the field and move from record 1; spins hold the centre turning.
void rings_and_spins(Facts& facts) {
  exactly(facts, "13 rings: in the field from record 1, moving at once", as_ids(kRings), [](const Track& t) {
    return t.records.size() > 1 && inside_field(t.records[0]) &&
           (t.records[1].x != t.records[0].x || t.records[1].y != t.records[0].y);
  });
  exactly(facts, "3 spins: at the centre for at least 93 records, turning in place", as_ids(kSpins), [](const Track& t) {
    if (t.records.size() < 93) return false;
    const bool still = std::all_of(t.records.begin(), t.records.begin() + 93,
                                   [](const TrackPoint& p) { return p.x == kFieldCentreX && p.y == kFieldCentreY; });
    return still && t.records[92].rotation != t.records[0].rotation;
  });
}

REEF_FOLDER_FACTS(small) {
  one_family_each(facts);
  crossings(facts);
  cruises(facts);
  dashes(facts);
  u_turns(facts);
  rings_and_spins(facts);
  return facts;
}

}  // namespace
}  // namespace reef::authoring
