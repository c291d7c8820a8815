// Statements about the small folder as a whole: lead-ins, families, common values, starts and ends, lengths and
// the size of the modules. Where a statement about one named track says otherwise than a statement about the set,
// the named track's statement stands and the set-wide fact names it as its exception.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "authoring/conformance.hpp"
#include "authoring/rounding.hpp"
#include "authoring/track_families.hpp"
#include "authoring/writer.hpp"
#include "tracks/rotation.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring {
namespace {

using Track = FolderTrack;
using Tracks = std::span<const FolderTrack>;
using Found = std::optional<std::string>;
using Ids = std::vector<std::int32_t>;

std::string num(std::int64_t v) { return std::to_string(v); }

std::string fixed1(double v) {
  const long long tenths = std::llround(v * 10.0);
  const long long whole = std::llabs(tenths) / 10, frac = std::llabs(tenths) % 10;
  return std::string(tenths < 0 ? "-" : "") + num(whole) + "." + num(frac);
}

std::string at(const TrackPoint& p) { return "(" + num(p.x) + ", " + num(p.y) + ")"; }

Ids range(std::int32_t first, std::int32_t last) {
  Ids ids;
  for (std::int32_t id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

Ids join(std::initializer_list<Ids> parts) {
  Ids all;
  for (const Ids& p : parts) all.insert(all.end(), p.begin(), p.end());
  std::sort(all.begin(), all.end());
  return all;
}

Ids as_ids(std::span<const std::int32_t> list) { return {list.begin(), list.end()}; }

bool among(std::span<const std::int32_t> ids, std::int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
bool among(std::initializer_list<std::int32_t> ids, std::int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// IDs as "101, 102 and 104"; a long list ends after 24 of them with how many more there are.
std::string id_list(const Ids& ids) {
  constexpr std::size_t kShown = 24;
  std::string out;
  const std::size_t shown = std::min(ids.size(), kShown);
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) out += (i + 1 == ids.size() ? " and " : ", ");
    out += num(ids[i]);
  }
  if (ids.size() > shown) out += " and " + num(std::int64_t(ids.size() - shown)) + " more";
  return out;
}

// Every track keeps it: `check` gives what it found on one track; what is found names each track that fails, the
// first few in full.
void each(Facts& facts, std::string says, std::function<Found(const Track&)> check) {
  facts.folder_holds(std::move(says), [check = std::move(check)](Tracks folder) -> Found {
    constexpr std::size_t kShown = 8;
    std::string found;
    std::size_t failing = 0;
    for (const Track& t : folder) {
      const Found f = check(t);
      if (f && ++failing <= kShown) found += (found.empty() ? "" : "; ") + num(t.id) + ": " + *f;
    }
    if (failing == 0) return std::nullopt;
    if (failing > kShown) found += "; and " + num(std::int64_t(failing - kShown)) + " more tracks";
    return found;
  });
}

// The tracks that `has` picks are exactly `ids`; what is found names those picked too ("also") and those missed.
void exactly(Facts& facts, std::string says, Ids ids, std::function<bool(const Track&)> has) {
  std::sort(ids.begin(), ids.end());
  facts.folder_holds(std::move(says), [ids = std::move(ids), has = std::move(has)](Tracks folder) -> Found {
    Ids extra, missed;
    for (const Track& t : folder) {
      const bool listed = std::binary_search(ids.begin(), ids.end(), t.id);
      if (has(t) != listed) (listed ? missed : extra).push_back(t.id);
    }
    if (extra.empty() && missed.empty()) return std::nullopt;
    std::string found;
    if (!extra.empty()) found = "also " + id_list(extra);
    if (!missed.empty()) found += (found.empty() ? "" : "; ") + std::string("not ") + id_list(missed);
    return found;
  });
}

// `has` picks exactly `count` tracks; what is found names them.
void number_of(Facts& facts, std::string says, std::size_t count, std::function<bool(const Track&)> has) {
  facts.folder_holds(std::move(says), [count, has = std::move(has)](Tracks folder) -> Found {
    Ids picked;
    for (const Track& t : folder) {
      if (has(t)) picked.push_back(t.id);
    }
    if (picked.size() == count) return std::nullopt;
    return num(std::int64_t(picked.size())) + (picked.empty() ? "" : ": " + id_list(picked));
  });
}

// ---- the families ------------------------------------------------------------------------------------------------

using families::kCrossings;
using families::kCruises;
using families::kDashes;
using families::kRings;
using families::kSchool;
using families::kSpins;
using families::kUTurns;
using families::kWhole;

// How far a point lies beyond the field, past the edge line it is furthest past; 0 inside.
std::int32_t beyond_field(const TrackPoint& p) {
  return std::max(0, static_cast<std::int32_t>(beyond_edge(p.x, p.y)));
}

// How far a point lies inside the field, from its nearest edge line; negative beyond it, by as much as
// `beyond_field` says.
std::int32_t inside_by(const TrackPoint& p) { return -static_cast<std::int32_t>(beyond_edge(p.x, p.y)); }

double step_length(const TrackPoint& a, const TrackPoint& b) {
  return std::hypot(double(b.x - a.x), double(b.y - a.y));
}

// ---- lead-ins ------------------------------------------------------------------------------------------------------

using LeadIn = StraightRun;

LeadIn lead_in_of(std::span<const TrackPoint> t) { return analyse_track(t).lead_in; }

bool has_lead_in(const Track& t) { return !among(kRings, t.id) && !among(kSpins, t.id); }

// The whole speeds from 1 to 13 whose step at the rotation, each axis rounded, is the lead-in step.
std::vector<std::int32_t> whole_speeds(const LeadIn& in, std::int32_t rotation_deg) {
  std::vector<std::int32_t> speeds;
  const Direction d = direction_of(rotation_deg);
  for (std::int32_t v = 1; v <= 13; ++v) {
    if (round_whole(v * d.dx) == in.step.dx && round_whole(v * d.dy) == in.step.dy) speeds.push_back(v);
  }
  return speeds;
}

// Whether some speed from `lo` to `hi` units, not only a whole one, rounds to the lead-in step at the rotation.
// Sampled every thousandth of a unit: a step's speeds span at least a tenth of a unit at these lengths.
bool step_of_speed_within(const LeadIn& in, std::int32_t rotation_deg, double lo, double hi) {
  const Direction d = direction_of(rotation_deg);
  for (double v = lo; v <= hi + 1e-9; v += 0.001) {
    if (round_whole(v * d.dx) == in.step.dx && round_whole(v * d.dy) == in.step.dy) return true;
  }
  return false;
}

// How far the lead-in step's direction lies from the rotation, in degrees.
double step_off_rotation(const LeadIn& in, std::int32_t rotation_deg) {
  const double off = std::fabs(heading_of(in.step.dx, in.step.dy) - normalize_deg(rotation_deg));
  return std::min(off, 360.0 - off);
}

// The bound on that difference at a whole speed.
double bound_off_rotation(std::int32_t speed) {
  if (speed <= 3) return 14.0;
  if (speed <= 5) return 7.0;
  if (speed == 6) return 5.0;
  return 3.0;
}

std::string step_text(const LeadIn& in) { return "(" + num(in.step.dx) + ", " + num(in.step.dy) + ")"; }

// ---- lengths -------------------------------------------------------------------------------------------------------

const Track* find(Tracks folder, std::int32_t id) {
  for (const Track& t : folder) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

std::int64_t records(const Track& t) { return static_cast<std::int64_t>(t.records.size()); }

bool about(double value, double stated) { return value >= stated * 0.95 - 1e-9 && value <= stated * 1.05 + 1e-9; }

// Every listed track holds "about lo to about hi" records.
Found lengths_about(Tracks folder, std::span<const std::int32_t> ids, double lo, double hi) {
  std::string found;
  for (const std::int32_t id : ids) {
    const Track* t = find(folder, id);
    if (t == nullptr) {
      found += (found.empty() ? "" : "; ") + std::string("no track ") + num(id);
    } else if (records(*t) < lo * 0.95 - 1e-9 || records(*t) > hi * 1.05 + 1e-9) {
      found += (found.empty() ? "" : "; ") + num(id) + ": " + num(records(*t));
    }
  }
  if (found.empty()) return std::nullopt;
  return found;
}

// ---- half steps ----------------------------------------------------------------------------------------------------

// The course: the records after the lead-in and before the lead-out (the run of equal steps at one rotation that
// ends the track) and its extra record.
struct Course {
  std::size_t first = 0, last = 0;  // record indices, from 0
};

Course course_of(std::span<const TrackPoint> t) {
  Course c;
  if (t.size() < 4) return c;
  const TrackShape shape = analyse_track(t);
  c.first = shape.lead_in.last - 1;
  c.last = shape.lead_out.first > shape.lead_in.last + 2 ? shape.lead_out.first - 3 : c.first;
  return c;
}

struct HalfSteps {
  double travel = 0;  // units over the steps measured
  double count = 0;   // half steps among them
  double spacing() const { return count > 0 ? travel / count : 0; }
};

// At 4 units per record and more, a half step stands out from its neighbours one by one: it is at most 0.65 of the
// middle length of the four steps on either side (rounding moves a step by 1.4 units at most).
HalfSteps fast_half_steps(std::span<const TrackPoint> t) {
  HalfSteps h;
  const Course c = course_of(t);
  std::vector<double> len;
  for (std::size_t k = 0; k + 1 < t.size(); ++k) len.push_back(step_length(t[k], t[k + 1]));
  for (std::size_t k = c.first + 4; k + 4 < c.last; ++k) {
    std::vector<double> near(len.begin() + std::ptrdiff_t(k - 4), len.begin() + std::ptrdiff_t(k));
    near.insert(near.end(), len.begin() + std::ptrdiff_t(k + 1), len.begin() + std::ptrdiff_t(k + 5));
    std::nth_element(near.begin(), near.begin() + 4, near.end());
    const double middle = near[4];
    if (middle < 3.8) continue;
    h.travel += len[k];
    if (len[k] <= 0.65 * middle) h.count += 1;
  }
  return h;
}

// One course step as the half-step measure sees it: the speed around it is the middle length of the four steps
// before it and of the four after it; the speed holds there when those two agree within a fifth. A step where the
// speed changes is no half step, however short: only where the speed holds does a step well short of it count.
struct HeldStep {
  std::size_t arrives = 0;  // the record it arrives at, from 1
  double length = 0, speed = 0;
  bool held = false, half = false;
};

double middle_of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2.0;
}

std::vector<HeldStep> held_steps(std::span<const TrackPoint> t) {
  std::vector<HeldStep> steps;
  const Course c = course_of(t);
  for (std::size_t k = c.first; k <= c.last && k + 1 < t.size(); ++k) {
    HeldStep s{k + 2, step_length(t[k], t[k + 1])};
    if (k >= c.first + 2 && k + 2 <= c.last) {
      std::vector<double> before, after;
      for (std::size_t j = (k >= c.first + 4 ? k - 4 : c.first); j < k; ++j)
        before.push_back(step_length(t[j], t[j + 1]));
      for (std::size_t j = k + 1; j <= std::min(c.last, k + 4); ++j) after.push_back(step_length(t[j], t[j + 1]));
      const double b = middle_of(before), a = middle_of(after);
      s.speed = (a + b) / 2.0;
      s.held = std::fabs(a - b) <= 0.2 * std::max(a, b);
      // Rounding lengthens a half step and shortens a full one by up to 1.4 units. At 4 a half step may round to
      // 0.71 of the speed and a full step not below it; at 5 a full step keeps above 0.8 of it and a half step
      // (2, 3) is 0.72; from 6 on 0.75 parts them.
      const double parts = s.speed < 4.5 ? 0.72 : s.speed < 5.5 ? 0.78 : 0.75;
      s.half = s.held && s.length <= parts * s.speed;
    }
    steps.push_back(s);
  }
  return steps;
}

// At 4 units per record and more a half step stands out from its neighbours one by one (rounding moves a step by
// 1.4 units at most); below that the windows of `slow_half_steps` count them.
constexpr double kFastFrom = 3.8;

// The stretches of at least `units` of travel where the speed holds at 4 or more without a half step: their first
// and last records and their travel. A change of speed adds no travel and ends no stretch; slower steps end it, and
// so do the steps arriving at records `skip_from` to `skip_to`.
struct Gap {
  std::size_t from = 0, to = 0;
  double travel = 0;
};

std::vector<Gap> gaps_without_half_steps(std::span<const TrackPoint> t, double units, std::size_t skip_from = 0,
                                         std::size_t skip_to = 0) {
  std::vector<Gap> found;
  Gap g;
  std::size_t last = 0;
  const auto close = [&](std::size_t to) {
    g.to = to;
    if (g.travel >= units) found.push_back(g);
    g = Gap{};
  };
  for (const HeldStep& s : held_steps(t)) {
    last = s.arrives;
    const bool skipped = s.arrives >= skip_from && s.arrives <= skip_to;
    if ((s.speed > 0 && s.speed < kFastFrom) || skipped) {
      if (g.from != 0) close(s.arrives - 1);
      continue;
    }
    if (g.from == 0) g.from = s.arrives - 1;
    if (s.half) {
      close(s.arrives - 1);
      g.from = s.arrives;
    } else if (s.held) {
      g.travel += s.length;
    }
  }
  if (g.from != 0) close(last);
  return found;
}

// At 2 and 3 units per record a half step is lost in the rounding one by one, but not in the travel: over eight
// steps at v with a half step among them the chord is 7.5 v. Windows of eight steps count where seven in a row
// keep to one whole speed; the chords' shortfall gives the half steps.
HalfSteps slow_half_steps(std::span<const TrackPoint> t) {
  HalfSteps h;
  const Course c = course_of(t);
  constexpr std::size_t kWindow = 8, kHood = 3;
  std::vector<double> speed;
  for (std::size_t k = c.first; k + kWindow <= c.last; k += kWindow) {
    speed.push_back(step_length(t[k], t[k + kWindow]) / double(kWindow));
  }
  for (std::size_t j = kHood; j + kHood < speed.size(); ++j) {
    const double v = std::round(speed[j]);
    if (v != 2.0 && v != 3.0) continue;
    bool holds = true;
    for (std::size_t i = j - kHood; i <= j + kHood; ++i) holds = holds && std::round(speed[i]) == v;
    if (!holds) continue;
    h.travel += speed[j] * kWindow;
    h.count += 2.0 * (double(kWindow) - speed[j] * kWindow / v);
  }
  return h;
}

// ---- the facts -----------------------------------------------------------------------------------------------------

void families(Facts& facts) {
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
  facts.folder_holds("71 crossings, 36 cruises, 25 dashes, 4 U-turns, 13 rings and 3 spins", [](Tracks) -> Found {
    const std::size_t sizes[] = {std::size(kCrossings), std::size(kCruises), std::size(kDashes),
                                 std::size(kUTurns),    std::size(kRings),   std::size(kSpins)};
    const std::size_t stated[] = {71, 36, 25, 4, 13, 3};
    if (std::equal(std::begin(sizes), std::end(sizes), std::begin(stated))) return std::nullopt;
    std::string found;
    for (const std::size_t n : sizes) found += (found.empty() ? "" : ", ") + num(std::int64_t(n));
    return found;
  });
  // A crossing's opening is straight at one speed, 1, 2, 3, 4 or 6, its rotation never changing. The kinks of 3001
  // and 3002 after 68 steps, and the whole crossings' 35-step lead-ins after which their own line follows, are
  // stated for those tracks. The U-turns' 101-step lead-ins make their openings straight at one speed too, yet the
  // family table names them U-turns.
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
  // A cruise comes in at 2 to 6 and bends or swings; 30059's stated step (2, -6) at 156 belongs to about 6.1.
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
  // A dash comes in fast (5 in 1026; 1014's step belongs to about 10.7) and slows to 2 (4 in 1027) in mid-field.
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
  // A U-turn enters from a side edge, turns one way by about half a turn and leaves across the same edge.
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
  // Rings start on their circle inside the field and move from record 1; spins hold the centre turning.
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

void lead_ins(Facts& facts) {
  // 1014 (-1, 11) at 352 and 30059 (2, -6) at 156 are the stated exceptions; 30017's stated (1, 3) at 30 is one
  // more, since 3 units at 30 degrees round to (2, 3).
  each(facts, "lead-in speeds are whole numbers from 1 to 13, but in 1014, 30017 and 30059",
       [](const Track& t) -> Found {
         if (!has_lead_in(t)) return std::nullopt;
         const LeadIn in = lead_in_of(t.records);
         const bool whole = !whole_speeds(in, t.records[0].rotation).empty();
         const bool exception = t.id == 1014 || t.id == 30017 || t.id == 30059;
         if (whole != exception) return std::nullopt;
         return step_text(in) + " facing " + num(t.records[0].rotation) + (whole ? " is a whole speed's step" : "");
       });
  facts.folder_holds("1014's step belongs to a speed of about 10.7 and 30059's to about 6.1",
                     [](Tracks folder) -> Found {
                       const Track* a = find(folder, 1014);
                       const Track* b = find(folder, 30059);
                       const LeadIn ia = lead_in_of(a->records), ib = lead_in_of(b->records);
                       if (step_of_speed_within(ia, a->records[0].rotation, 10.65, 10.75) &&
                           step_of_speed_within(ib, b->records[0].rotation, 6.05, 6.15))
                         return std::nullopt;
                       return step_text(ia) + " facing " + num(a->records[0].rotation) + " and " + step_text(ib) +
                              " facing " + num(b->records[0].rotation);
                     });
  // The steps' direction keeps to the rotation by the bound of its speed. 30023's stated (2, -1) at 131 is 14.4
  // degrees off, and at speed 5 the step (3, -4) at 136 and its images (10005, 10006, 10007, 10012, and 2007) are
  // 7.1 off: each is the step its stated rotation and speed give, so it stands.
  const Ids over_bound = {2007, 10005, 10006, 10007, 10012, 30023};
  each(facts, "the lead-in step lies within 14, 7, 5 or 3 degrees of the rotation by its speed",
       [over_bound](const Track& t) -> Found {
         if (!has_lead_in(t)) return std::nullopt;
         const LeadIn in = lead_in_of(t.records);
         const double off = step_off_rotation(in, t.records[0].rotation);
         const auto speeds = whole_speeds(in, t.records[0].rotation);
         double bound = 3.0;
         for (const std::int32_t v : speeds) bound = std::max(bound, bound_off_rotation(v));
         if (speeds.empty()) bound = 14.0;
         if (among(over_bound, t.id)) bound += 0.5;
         if (off <= bound + 1e-9) return std::nullopt;
         return step_text(in) + " facing " + num(t.records[0].rotation) + " is " + fixed1(off) + " degrees off";
       });
  each(facts, "lead-in steps are 1 to 13 units long, over at least 17 steps", [](const Track& t) -> Found {
    if (!has_lead_in(t)) return std::nullopt;
    const LeadIn in = lead_in_of(t.records);
    if (in.step.length() >= 1.0 - 1e-9 && in.step.length() <= 13.0 + 1e-9 && in.steps() >= 17) return std::nullopt;
    return num(in.steps()) + " steps of " + step_text(in);
  });
  // Where the run of equal steps from record 1 ends: a few units inside the field at most, about 180 outside at
  // most. 10025's stated opening runs on straight at (-5, -3) to (779, 569) at record 91, 53 units inside by record
  // 85, so its lead-in ends deep in the field.
  constexpr std::int32_t kFewInside = 10, kAbout180Outside = 189;
  each(facts, "lead-ins end from 10 units inside the field to about 180 units outside it, but 10025's",
       [](const Track& t) -> Found {
         if (!has_lead_in(t) || inside_field(t.records[0]) || t.id == 10025) return std::nullopt;
         const LeadIn in = lead_in_of(t.records);
         const TrackPoint& end = t.records[static_cast<std::size_t>(in.steps())];
         const std::int32_t by = inside_by(end);
         if (by <= kFewInside && by >= -kAbout180Outside) return std::nullopt;
         return "record " + num(in.steps() + 1) + " at " + at(end) + ", " + num(std::abs(by)) +
                (by > 0 ? " units inside" : " units outside");
       });
  facts.folder_holds("some lead-ins end within 5 units of an edge", [](Tracks folder) -> Found {
    for (const Track& t : folder) {
      if (!has_lead_in(t) || inside_field(t.records[0])) continue;
      if (std::abs(inside_by(t.records[static_cast<std::size_t>(lead_in_of(t.records).steps())])) <= 5)
        return std::nullopt;
    }
    return "none";
  });
  facts.folder_holds("10025's lead-in ends inside the field, 53 units in by record 85", [](Tracks folder) -> Found {
    const auto& r = find(folder, 10025)->records;
    const LeadIn in = lead_in_of(r);
    if (in.steps() >= 84 && inside_by(r[84]) == 53) return std::nullopt;
    return num(in.steps()) + " steps; record 85 at " + at(r[84]) + ", " + num(inside_by(r[84])) + " units inside";
  });
  // Rings' first steps count with the lead-ins here: the moving tracks alone give 50.
  number_of(facts, "57 of 152 start at 2 to 2.24 units per record", 57, [](const Track& t) {
    if (t.records.size() < 2) return false;
    const double v = step_length(t.records[0], t.records[1]);
    return v >= 2.0 - 1e-9 && v <= std::sqrt(5.0) + 1e-9;
  });
  // The groups named by their lead-in's travel. 30058's stated 72 steps of (6, 0) come to 432 units.
  each(facts,
       "the lead-in covers 140 to 170 units in 115, 1026, 2002, 2007, 2010, 30000, 30006 and 30023, 286 and "
       "364 in 10008 and 10010, 390 to 430 in 10002, 10005, 10006, 10007, 10012, 10013, 30057 and 30058",
       [](const Track& t) -> Found {
         const double d = lead_in_of(t.records).travel();
         bool ok = true;
         if (among({115, 1026, 2002, 2007, 2010, 30000, 30006, 30023}, t.id)) {
           ok = d >= 140 - 0.5 && d <= 170 + 0.5;
         } else if (t.id == 10008 || t.id == 10010) {
           ok = std::fabs(d - (t.id == 10008 ? 286 : 364)) < 1.0;
         } else if (among({10002, 10005, 10006, 10007, 10012, 10013, 30057}, t.id)) {
           ok = d >= 390 - 0.5 && d <= 430 + 0.5;
         } else if (t.id == 30058) {
           ok = std::fabs(d - 432) < 0.5;
         }
         if (ok) return std::nullopt;
         return fixed1(d) + " units";
       });
  // The rest cover 185 to 245 units, or, straight at 1 to 4, last through the opening. 10009 and 10011 begin as
  // images of 10010 and so share its 364 units; 10025 runs straight at 6 for its first 91 records.
  const Ids named = {115,   1026,  2002,  2007,  2010,  30000, 30006, 30023, 10008, 10010, 10002,
                     10005, 10006, 10007, 10012, 10013, 30057, 30058, 10009, 10011, 10025};
  each(facts,
       "in most moving tracks the lead-in covers 185 to 245 units; in the other straight tracks at 1 to 4 it "
       "lasts through the opening",
       [named](const Track& t) -> Found {
         if (!has_lead_in(t) || among(named, t.id)) return std::nullopt;
         const LeadIn in = lead_in_of(t.records);
         const double d = in.travel();
         if (d >= 185 - 0.5 && d <= 245 + 0.5) return std::nullopt;
         const auto speeds = whole_speeds(in, t.records[0].rotation);
         const bool slow = std::any_of(speeds.begin(), speeds.end(), [](std::int32_t v) { return v <= 4; });
         if (among(kCrossings, t.id) && slow && in.steps() >= 84) return std::nullopt;
         return num(in.steps()) + " steps of " + step_text(in) + ", " + fixed1(d) + " units";
       });
  // Those 185 to 245 units come as 17 to 19 steps at 12, 21 or 22 at 10, 35 to 38 at 6, 52 or 53 at 4 and 68 at 3.
  // After 3001's and 3002's 68 steps the first step along the rotation rounds to the lead-in step again, so 69
  // equal steps stand. A step of no whole speed (1014, 30017, 30059) has no count here.
  each(facts, "the lead-in lasts 17 to 19 steps at 12, 21 or 22 at 10, 35 to 38 at 6, 52 or 53 at 4, 68 at 3",
       [named](const Track& t) -> Found {
         if (!has_lead_in(t) || among(named, t.id)) return std::nullopt;
         const LeadIn in = lead_in_of(t.records);
         if (in.steps() >= 84) return std::nullopt;
         const auto speeds = whole_speeds(in, t.records[0].rotation);
         if (speeds.empty()) return std::nullopt;
         for (const std::int32_t v : speeds) {
           std::int32_t lo = 0, hi = 1000;
           if (v == 12) lo = 17, hi = 19;
           if (v == 10) lo = 21, hi = 22;
           if (v == 6) lo = 35, hi = 38;
           if (v == 4) lo = 52, hi = 53;
           if (v == 3) lo = 68, hi = 69;
           if (std::cmp_greater_equal(in.steps(), lo) && std::cmp_less_equal(in.steps(), hi)) return std::nullopt;
         }
         return num(in.steps()) + " steps of " + step_text(in) + " facing " + num(t.records[0].rotation);
       });
}

void lead_outs(Facts& facts) {
  each(facts,
       "the whole tracks' lead-outs last 17 to 102 steps: about 180 to 230 units, about 410 to 430 in 10008, "
       "10010 and 30058",
       [](const Track& t) -> Found {
         if (!among(kWhole, t.id)) return std::nullopt;
         const auto& r = t.records;
         const Course c = course_of(r);
         const std::size_t steps = r.size() - 1 - (c.last + 2);
         const double travel = double(steps) * step_length(r[r.size() - 2], r.back());
         const bool far = among({10008, 10010, 30058}, t.id);
         const double lo = far ? 410 : 180, hi = far ? 430 : 230;
         if (steps >= 17 && steps <= 102 && travel >= lo * 0.95 && travel <= hi * 1.05) return std::nullopt;
         return num(std::int64_t(steps)) + " steps, " + fixed1(travel) + " units";
       });
  // The other eight split a step instead: no record of theirs stands still.
  exactly(facts,
          "the extra record is a repeated record in 103, 1026, 2003, 10008, 10010, 30000, 30004, 30054 and "
          "30058 among the whole tracks",
          {103, 1026, 2003, 10008, 10010, 30000, 30004, 30054, 30058}, [](const Track& t) {
            if (!among(kWhole, t.id)) return false;
            for (std::size_t k = 0; k + 1 < t.records.size(); ++k) {
              if (t.records[k] == t.records[k + 1]) return true;
            }
            return false;
          });
  each(facts, "in the other 8 whole tracks a split step, one or two shorter steps, comes before the lead-out",
       [](const Track& t) -> Found {
         if (!among(kWhole, t.id) || among({103, 1026, 2003, 10008, 10010, 30000, 30004, 30054, 30058}, t.id))
           return std::nullopt;
         const auto& r = t.records;
         const double step = step_length(r[r.size() - 2], r.back());
         const std::size_t first_out = course_of(r).last + 2;  // the record the lead-out's steps start from
         for (std::size_t k = first_out - 2; k < first_out && k + 1 < r.size(); ++k) {
           if (step_length(r[k], r[k + 1]) < step - 0.5) return std::nullopt;
         }
         return "no shorter step before record " + num(std::int64_t(first_out + 1));
       });
}

void half_steps(Facts& facts) {
  // Spins do not travel; 10008, 10010 and 40001 to 40004 have their own cadence, and so have 10009 and 10011 as
  // images of 10010. At one unit per record a half step would stand still, so the speed-1 crossings have none.
  // The slow rings' half steps (0.2 degrees of arc among 0.4) are lost in the rounding, so the windows skip rings.
  const Ids own_cadence = join({as_ids(kUTurns), as_ids(families::kFastRings)});
  const auto& speed1 = families::kSpeedOneCrossings;
  // Where the speed holds at 4 and more, over the moving tracks together, each family, and each band of speeds.
  const auto moving = [=](const Track& t) { return !among(kSpins, t.id) && !among(own_cadence, t.id); };
  struct Band {
    const char* says;
    double lo, hi;
  };
  static constexpr Band kBands[] = {{"at 4 to 5", kFastFrom, 5.5},
                                    {"at 6 to 7", 5.5, 7.5},
                                    {"at 8 to 9", 7.5, 9.5},
                                    {"at 10 to 11", 9.5, 11.5},
                                    {"at 12 to 13", 11.5, 14.0}};
  const auto spacing = [=](Tracks folder, const std::function<bool(const Track&)>& picks, double lo, double hi) {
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
  };
  const auto every_track = [](const Track&) { return true; };
  const auto about_85 = [](const HalfSteps& h, double within) -> Found {
    if (h.count > 0 && std::fabs(h.spacing() - 85.0) <= 85.0 * within) return std::nullopt;
    return "one in " + fixed1(h.count > 0 ? h.spacing() : h.travel) + " units over " + fixed1(h.travel);
  };
  facts.folder_holds(
      "where the speed holds at 4 units per record and more, half steps come about once every 85 units of travel; "
      "a step at a change of speed is no half step",
      [=](Tracks folder) { return about_85(spacing(folder, every_track, kFastFrom, 99), 0.05); });
  for (const auto& [name, ids] : {std::pair<const char*, std::span<const std::int32_t>>{"cruises", kCruises},
                                 {"dashes", kDashes},
                                 {"crossings", kCrossings}}) {
    facts.folder_holds(
        std::string("in the ") + name + ", half steps come about once every 85 units where the speed holds",
        [=, ids = ids](Tracks folder) {
          const auto member = [&](const Track& t) { return among(ids, t.id); };
          return about_85(spacing(folder, member, kFastFrom, 99), 0.05);
        });
  }
  for (const Band& band : kBands) {
    facts.folder_holds(std::string("half steps come once every 72 to 98 units where the speed holds ") + band.says,
                       [=](Tracks folder) { return about_85(spacing(folder, every_track, band.lo, band.hi), 0.15); });
  }
  // Fast stretches and stairs have theirs too. 30000's 59 records from 119 to 178 hold its burst's 308.6 units at
  // 10 and the 169.5 after it at 6 only as whole steps: 31 steps of 10 and 28 of 6 make 478, so no half step fits.
  each(facts,
       "nowhere does the speed hold at 4 or more for 130 units of travel without a half step, but in 30000's "
       "records 119 to 178",
       [=](const Track& t) -> Found {
         if (!moving(t)) return std::nullopt;
         const bool burst = t.id == 30000;
         const auto gaps = gaps_without_half_steps(t.records, 130.0, burst ? 120 : 0, burst ? 178 : 0);
         if (gaps.empty()) return std::nullopt;
         const Gap& g = gaps.front();
         return fixed1(g.travel) + " units over records " + num(std::int64_t(g.from)) + " to " + num(std::int64_t(g.to));
       });
  facts.folder_holds(
      "half steps come about once every 85 units of travel, at 2 and 3 units per record", [=](Tracks folder) -> Found {
        HalfSteps all;
        for (const Track& t : folder) {
          if (among(kSpins, t.id) || among(kRings, t.id) || among(own_cadence, t.id) || among(speed1, t.id)) continue;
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

void values(Facts& facts) {
  each(facts, "every aux is -2, x from -504 to 1664, y from -472 to 1114, rotation 0 to 360",
       [](const Track& t) -> Found {
         for (std::size_t k = 0; k < t.records.size(); ++k) {
           const TrackPoint& p = t.records[k];
           if (p.aux != kAux || p.x < -504 || p.x > 1664 || p.y < -472 || p.y > 1114 || p.rotation < 0 ||
               p.rotation > 360)
             return "record " + num(std::int64_t(k + 1)) + " is {" + num(p.x) + "," + num(p.y) + "," + num(p.rotation) +
                    "," + num(p.aux) + "}";
         }
         return std::nullopt;
       });
  facts.folder_holds("x reaches -504 and 1664, y -472 and 1114", [](Tracks folder) -> Found {
    std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (const Track& t : folder) {
      for (const TrackPoint& p : t.records) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
    }
    if (x0 == -504 && x1 == 1664 && y0 == -472 && y1 == 1114) return std::nullopt;
    return "x " + num(x0) + " to " + num(x1) + ", y " + num(y0) + " to " + num(y1);
  });
  exactly(facts, "rotation 0 stands only in 10001 and 10102", {10001, 10102}, [](const Track& t) {
    return std::any_of(t.records.begin(), t.records.end(), [](const TrackPoint& p) { return p.rotation == 0; });
  });
  // Anywhere in a track, not only at its start: no other track faces exactly up on its course or its lead-out.
  exactly(facts, "straight up is written 360 in 106, 1004, 1029, 2003, 10021, 10101, 10104 and 20002, and in no other",
          {106, 1004, 1029, 2003, 10021, 10101, 10104, 20002}, [](const Track& t) {
            return std::any_of(t.records.begin(), t.records.end(),
                               [](const TrackPoint& p) { return p.rotation == 360; });
          });
  facts.folder_holds("1005 turns from 6 to 349 between two records", [](Tracks folder) -> Found {
    const auto& r = find(folder, 1005)->records;
    for (std::size_t k = 0; k + 1 < r.size(); ++k) {
      if (r[k].rotation == 6 && r[k + 1].rotation == 349) return std::nullopt;
    }
    return "no such turn";
  });
  each(facts, "the rotation changes by at most 25 degrees from one record to the next", [](const Track& t) -> Found {
    for (std::size_t k = 0; k + 1 < t.records.size(); ++k) {
      const std::int32_t turn = angle_between_deg(t.records[k].rotation, t.records[k + 1].rotation);
      if (turn > 25) return num(turn) + " degrees into record " + num(std::int64_t(k + 2));
    }
    return std::nullopt;
  });
  exactly(facts, "only 1022 turns by 25 degrees between two records", {1022}, [](const Track& t) {
    for (std::size_t k = 0; k + 1 < t.records.size(); ++k) {
      if (angle_between_deg(t.records[k].rotation, t.records[k + 1].rotation) == 25) return true;
    }
    return false;
  });
  each(facts, "no step is longer than 13.6 units or moves more than 13 along an axis", [](const Track& t) -> Found {
    for (std::size_t k = 0; k + 1 < t.records.size(); ++k) {
      const TrackPoint& a = t.records[k];
      const TrackPoint& b = t.records[k + 1];
      if (step_length(a, b) > 13.6 + 0.01 || std::abs(b.x - a.x) > 13 || std::abs(b.y - a.y) > 13)
        return "(" + num(b.x - a.x) + ", " + num(b.y - a.y) + ") into record " + num(std::int64_t(k + 2));
    }
    return std::nullopt;
  });
  exactly(facts, "1004, 1022 and 1024 move 13.6 units in a step", {1004, 1022, 1024}, [](const Track& t) {
    for (std::size_t k = 0; k + 1 < t.records.size(); ++k) {
      if (step_length(t.records[k], t.records[k + 1]) > 13.55) return true;
    }
    return false;
  });
  // Turns in place stand still by design; elsewhere only the extra record before a lead-out may.
  each(facts, "apart from turns in place, only a repeated record stands still, once", [](const Track& t) -> Found {
    if (among(kSpins, t.id)) return std::nullopt;
    std::int32_t still = 0;
    for (std::size_t k = 0; k + 1 < t.records.size(); ++k) {
      const TrackPoint& a = t.records[k];
      const TrackPoint& b = t.records[k + 1];
      if (a.x != b.x || a.y != b.y) continue;
      if (a.rotation != b.rotation || ++still > 1)
        return "records " + num(std::int64_t(k + 1)) + " and " + num(std::int64_t(k + 2)) + " at " + at(a);
    }
    return std::nullopt;
  });
}

void starts_and_ends(Facts& facts) {
  exactly(facts, "16 tracks start inside the field: the rings and the spins", join({as_ids(kRings), as_ids(kSpins)}),
          [](const Track& t) { return inside_field(t.records[0]); });
  facts.folder_holds("the rings start at x 568 to 570, (408, 320), (728, 320) and (541, 57), the spins at the centre",
                     [](Tracks folder) -> Found {
                       std::string found;
                       for (const Track& t : folder) {
                         const TrackPoint& p = t.records[0];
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
          const bool on_line = std::abs(p.x - kFieldCentreX) <= 2 &&
                               std::find(std::begin(heights), std::end(heights), p.y) != std::end(heights);
          const bool centre = p.x == kFieldCentreX && p.y == kFieldCentreY;
          bool place = false;
          for (std::size_t i = 0; i < std::size(places); ++i) {
            if (p.x == places[i].x && p.y == places[i].y) place = place_seen[i] = true;
          }
          if (on_line) heights_seen.push_back(p.y);
          centre_seen = centre_seen || centre;
          if (!on_line && !centre && !place) found += (found.empty() ? "" : "; ") + num(t.id) + " at " + at(p);
        }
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
  facts.folder_holds("136 start outside, 67 to 528 units beyond the field, half of them more than about 270",
                     [](Tracks folder) -> Found {
                       std::vector<std::int32_t> beyond;
                       for (const Track& t : folder) {
                         if (!inside_field(t.records[0])) beyond.push_back(beyond_field(t.records[0]));
                       }
                       std::sort(beyond.begin(), beyond.end());
                       if (beyond.empty()) return "none";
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
              const double dx = std::max({0, -p.x, p.x - kFieldWidth}), dy = std::max({0, -p.y, p.y - kFieldHeight});
              return std::hypot(dx, dy) > 270.0;
            });
  // Beyond an edge: past that edge line and within the other edges' span; beyond a corner: past two edge lines.
  struct Side {
    const char* name;
    std::int32_t count;
    bool left, right, below, above;
  };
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
      return (p.x < 0) == side.left && (p.x > kFieldWidth) == side.right && (p.y < 0) == side.below &&
             (p.y > kFieldHeight) == side.above;
    });
  }
  each(facts, "every track ends outside the field", [](const Track& t) -> Found {
    if (!inside_field(t.records.back())) return std::nullopt;
    return "the last record at " + at(t.records.back());
  });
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
  // The list of 71 leaves out 10008 and 10010, whose 101-step lead-ins keep them outside until record 102.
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
  facts.folder_holds("the list of the tracks whose whole opening lies outside the field holds 71",
                     [outside71](Tracks) -> Found {
                       if (outside71.size() == 71) return std::nullopt;
                       return num(std::int64_t(outside71.size()));
                     });
  exactly(facts, "the whole opening lies outside the field in the 71 listed tracks, and in 10008 and 10010",
          join({outside71, {10008, 10010}}), [](const Track& t) {
            return t.records.size() >= 85 && std::none_of(t.records.begin(), t.records.begin() + 85, inside_field);
          });
}

void lengths(Facts& facts) {
  facts.folder_holds("whole tracks run 185 to 378 records", [](Tracks folder) -> Found {
    std::int64_t lo = 1 << 20, hi = 0;
    for (const std::int32_t id : kWhole) {
      lo = std::min(lo, records(*find(folder, id))), hi = std::max(hi, records(*find(folder, id)));
    }
    if (lo == 185 && hi == 378) return std::nullopt;
    return num(lo) + " to " + num(hi);
  });
  // 10009 is "about 360": with 1023 no longer than it, both statements hold only from 351 to 378 records.
  facts.folder_holds("the shortest of the other tracks is 1023, about 370 records", [](Tracks folder) -> Found {
    const Track* shortest = nullptr;
    for (const Track& t : folder) {
      if (among(kWhole, t.id)) continue;
      if (shortest == nullptr || records(t) < records(*shortest)) shortest = &t;
    }
    const Track* t1023 = find(folder, 1023);
    if (records(*t1023) == records(*shortest) && about(double(records(*t1023)), 370)) return std::nullopt;
    return num(shortest->id) + " of " + num(records(*shortest)) + "; 1023 of " + num(records(*t1023));
  });
  facts.folder_holds("the longest track is 10025, about 4,700 records", [](Tracks folder) -> Found {
    const Track* longest = &folder.front();
    for (const Track& t : folder) {
      if (records(t) > records(*longest)) longest = &t;
    }
    if (longest->id == 10025 && about(double(records(*longest)), 4700)) return std::nullopt;
    return num(longest->id) + " of " + num(records(*longest));
  });
  facts.folder_holds("the rings about the centre run about 2,600 to 4,500 records", [](Tracks folder) {
    return lengths_about(folder, families::kSlowRings, 2600, 4500);
  });
  facts.folder_holds("the spins run about 1,400 to 3,800 records",
                     [](Tracks folder) { return lengths_about(folder, kSpins, 1400, 3800); });
  facts.folder_holds("the crossings at speed 1 run about 840 to 1,800 records", [](Tracks folder) {
    return lengths_about(folder, families::kSpeedOneCrossings, 840, 1800);
  });
  facts.folder_holds(
      "the speed-2 crossings 101 to 114, 10017 to 10022, 30056 and 30060 to 30066 run about 790 to 1,500",
      [](Tracks folder) {
        Ids ids;
        for (const std::int32_t id : join({range(101, 114), range(10017, 10022), range(30056, 30066)})) {
          if (among(kCrossings, id)) ids.push_back(id);
        }
        return lengths_about(folder, ids, 790, 1500);
      });
  facts.folder_holds("tracks run from 185 to about 4,700 records, half of them more than about 540",
                     [](Tracks folder) -> Found {
                       std::vector<std::int64_t> lengths;
                       for (const Track& t : folder) lengths.push_back(records(t));
                       std::sort(lengths.begin(), lengths.end());
                       const double median = (lengths[(lengths.size() - 1) / 2] + lengths[lengths.size() / 2]) / 2.0;
                       if (lengths.front() == 185 && about(double(lengths.back()), 4700) && about(median, 540))
                         return std::nullopt;
                       return num(lengths.front()) + " to " + num(lengths.back()) + ", half beyond " + fixed1(median);
                     });
  facts.folder_holds("about 123,000 records in all", [](Tracks folder) -> Found {
    std::int64_t all = 0;
    for (const Track& t : folder) all += records(t);
    if (about(double(all), 123000)) return std::nullopt;
    return num(all);
  });
}

void module_sizes(Facts& facts) {
  // The text a module holds is the canonical text of its records: the shipped modules are that, byte for byte.
  facts.folder_holds("the largest module holds about 105 KB of text and about 4,700 records; the smallest 185 records",
                     [](Tracks folder) -> Found {
                       std::size_t largest = 0;
                       const Track* of = nullptr;
                       std::int64_t fewest = 1 << 20;
                       for (const Track& t : folder) {
                         const std::size_t bytes = track_module_text(t.records).size();
                         if (bytes > largest) largest = bytes, of = &t;
                         fewest = std::min(fewest, records(t));
                       }
                       // A KB of 1,000 or of 1,024 bytes: about 105 either way.
                       const bool size_ok = about(double(largest), 105000) || about(double(largest), 105 * 1024);
                       if (size_ok && about(double(records(*of)), 4700) && fewest == 185) return std::nullopt;
                       return num(std::int64_t(largest)) + " bytes in " + num(of->id) + " of " + num(records(*of)) +
                              " records; the smallest " + num(fewest);
                     });
}

REEF_FOLDER_FACTS(small) {
  families(facts);
  lead_ins(facts);
  lead_outs(facts);
  half_steps(facts);
  values(facts);
  starts_and_ends(facts);
  lengths(facts);
  module_sizes(facts);
  return facts;
}

// ---- both folders --------------------------------------------------------------------------------------------------

using Listed = LibraryTrack;
using Library = std::span<const LibraryTrack>;

std::string name(const Listed& t) { return track_name(t.size, t.id); }

// The twenty tracks whose whole course and length are listed: three big ones and the small whole tracks.
bool listed_whole(const Listed& t) {
  return t.size == SizeClass::big ? among({10014, 30018, 30054}, t.id) : among(kWhole, t.id);
}

// Module sizes over both folders: the largest is small 10025's.
void library_sizes(Facts& facts) {
  facts.library_holds(
      "the largest module of both folders is small 10025's, about 105 KB; the smallest holds 185 records; all about "
      "3.6 MB",
      [](Library all) -> Found {
        std::size_t total = 0, fewest = SIZE_MAX, largest = 0;
        const Listed* of = nullptr;
        for (const Listed& t : all) {
          const std::size_t bytes = track_module_text(t.records).size();
          total += bytes;
          fewest = std::min(fewest, t.records.size());
          if (bytes > largest) largest = bytes, of = &t;
        }
        if (of == nullptr) return "no track";
        // KB and MB of 1,000 or of 1,024: about the figure either way.
        const bool own_ok = about(double(largest), 105000) || about(double(largest), 105 * 1024.0);
        const bool total_ok = about(double(total), 3.6e6) || about(double(total), 3.6 * 1024 * 1024);
        const bool is_10025 = of->size == SizeClass::small && of->id == 10025;
        if (is_10025 && own_ok && total_ok && fewest == 185) return std::nullopt;
        return num(std::int64_t(largest)) + " bytes in " + name(*of) + "; the smallest " + num(std::int64_t(fewest)) +
               " records; " + num(std::int64_t(total)) + " bytes in all";
      });
}

// Starts and ends over both folders.
void library_starts_and_ends(Facts& facts) {
  facts.library_holds(
      "187 of the 203 tracks begin outside the field, 67 to 528 units beyond an edge; the other 16 "
      "are small tracks",
      [](Library all) -> Found {
        std::size_t outside = 0;
        std::int32_t lo = 1 << 20, hi = 0;
        std::string big_inside;
        for (const Listed& t : all) {
          if (inside_field(t.records[0])) {
            if (t.size == SizeClass::big) big_inside += " " + name(t);
            continue;
          }
          ++outside;
          lo = std::min(lo, beyond_field(t.records[0])), hi = std::max(hi, beyond_field(t.records[0]));
        }
        if (all.size() == 203 && outside == 187 && lo == 67 && hi == 528 && big_inside.empty()) return std::nullopt;
        return num(std::int64_t(outside)) + " of " + num(std::int64_t(all.size())) + ", " + num(lo) + " to " + num(hi) +
               " units beyond" + (big_inside.empty() ? "" : "; inside:" + big_inside);
      });
  // Turning in place: on the centre, the rotation changing within every three records, always the same way.
  facts.library_holds(
      "those that begin at the centre first turn in place there for at least 93 records", [](Library all) -> Found {
        std::size_t at_centre = 0;
        for (const Listed& t : all) {
          const auto centre = [](const TrackPoint& p) { return p.x == kFieldCentreX && p.y == kFieldCentreY; };
          if (!centre(t.records[0])) continue;
          ++at_centre;
          if (t.records.size() < 93) return name(t) + " holds " + num(std::int64_t(t.records.size())) + " records";
          std::int32_t sense = 0;
          for (std::size_t k = 1; k < 93; ++k) {
            if (!centre(t.records[k])) return name(t) + " leaves the centre at record " + num(std::int64_t(k + 1));
            const std::int32_t d = turn_deg(t.records[k - 1].rotation, t.records[k].rotation);
            const std::int32_t way = (d > 0) - (d < 0);
            if (way != 0 && sense != 0 && way != sense)
              return name(t) + " turns back at record " + num(std::int64_t(k + 1));
            if (way != 0) sense = way;
            if (k >= 2 && t.records[k].rotation == t.records[k - 1].rotation &&
                t.records[k - 1].rotation == t.records[k - 2].rotation)
              return name(t) + " stops turning at record " + num(std::int64_t(k + 1));
          }
        }
        if (at_centre > 0) return std::nullopt;
        return "none begins at the centre";
      });
  facts.library_holds(
      "tracks end outside the field; the twenty listed tracks end 178 to 428 units beyond an edge",
      [](Library all) -> Found {
        std::size_t listed = 0;
        std::int32_t lo = 1 << 20, hi = 0;
        for (const Listed& t : all) {
          if (inside_field(t.records.back())) return name(t) + " ends at " + at(t.records.back());
          if (!listed_whole(t)) continue;
          ++listed;
          lo = std::min(lo, beyond_field(t.records.back())), hi = std::max(hi, beyond_field(t.records.back()));
        }
        if (listed == 20 && lo == 178 && hi == 428) return std::nullopt;
        return num(std::int64_t(listed)) + " listed, ending " + num(lo) + " to " + num(hi) + " units beyond";
      });
}

REEF_LIBRARY_FACTS {
  library_sizes(facts);
  library_starts_and_ends(facts);
  return facts;
}

}  // namespace
}  // namespace reef::authoring
