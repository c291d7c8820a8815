// What the statements about the small folder measure and how they say what they found: the shapes of a statement
// (every track keeps it, exactly these tracks have it, so many have it), the families, a track's distance from the
// field, its lead-in and its length. Each file of statements (folder_*.cpp) reads these; header only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "authoring/conformance.hpp"
#include "authoring/rounding.hpp"
#include "authoring/track_families.hpp"
#include "tracks/rotation.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring::small_folder {

using Track = FolderTrack;
using Tracks = std::span<const FolderTrack>;
using Found = std::optional<std::string>;
using Ids = std::vector<std::int32_t>;

inline std::string num(std::int64_t v) { return std::to_string(v); }

inline std::string fixed1(double v) {
  const long long tenths = std::llround(v * 10.0);
  const long long whole = std::llabs(tenths) / 10, frac = std::llabs(tenths) % 10;
  return std::string(tenths < 0 ? "-" : "") + num(whole) + "." + num(frac);
}

inline std::string at(const TrackPoint& p) { return "(" + num(p.x) + ", " + num(p.y) + ")"; }

inline Ids range(std::int32_t first, std::int32_t last) {
  Ids ids;
  for (std::int32_t id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

inline Ids join(std::initializer_list<Ids> parts) {
  Ids all;
  for (const Ids& p : parts) all.insert(all.end(), p.begin(), p.end());
  std::sort(all.begin(), all.end());
  return all;
}

inline Ids as_ids(std::span<const std::int32_t> list) { return {list.begin(), list.end()}; }

inline bool among(std::span<const std::int32_t> ids, std::int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
inline bool among(std::initializer_list<std::int32_t> ids, std::int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// IDs as "101, 102 and 104"; a long list ends after 24 of them with how many more there are.
inline std::string id_list(const Ids& ids) {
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
inline void each(Facts& facts, std::string says, std::function<Found(const Track&)> check) {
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
inline void exactly(Facts& facts, std::string says, Ids ids, std::function<bool(const Track&)> has) {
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

// `has` picks exactly `count` of the shipped tracks (a count the description states); what is found names them.
inline void number_of(Facts& facts, std::string says, std::size_t count, std::function<bool(const Track&)> has) {
  facts.folder_counts(std::move(says), [count, has = std::move(has)](Tracks folder) -> Found {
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
inline std::int32_t beyond_field(const TrackPoint& p) {
  return std::max(0, static_cast<std::int32_t>(beyond_edge(p.x, p.y)));
}

// How far a point lies inside the field, from its nearest edge line; negative beyond it, by as much as
// `beyond_field` says.
inline std::int32_t inside_by(const TrackPoint& p) { return -static_cast<std::int32_t>(beyond_edge(p.x, p.y)); }

inline double step_length(const TrackPoint& a, const TrackPoint& b) {
  return std::hypot(double(b.x - a.x), double(b.y - a.y));
}

// ---- lead-ins ------------------------------------------------------------------------------------------------------

using LeadIn = StraightRun;

inline LeadIn lead_in_of(std::span<const TrackPoint> t) { return analyse_track(t).lead_in; }

inline bool has_lead_in(const Track& t) { return !among(kRings, t.id) && !among(kSpins, t.id); }

// The whole speeds from 1 to 13 whose step at the rotation, each axis rounded, is the lead-in step.
inline std::vector<std::int32_t> whole_speeds(const LeadIn& in, std::int32_t rotation_deg) {
  std::vector<std::int32_t> speeds;
  const Direction d = direction_of(rotation_deg);
  for (std::int32_t v = 1; v <= 13; ++v) {
    if (round_whole(v * d.dx) == in.step.dx && round_whole(v * d.dy) == in.step.dy) speeds.push_back(v);
  }
  return speeds;
}

// Whether some speed from `lo` to `hi` units, not only a whole one, rounds to the lead-in step at the rotation.
// Sampled every thousandth of a unit: a step's speeds span at least a tenth of a unit at these lengths.
inline bool step_of_speed_within(const LeadIn& in, std::int32_t rotation_deg, double lo, double hi) {
  const Direction d = direction_of(rotation_deg);
  for (double v = lo; v <= hi + 1e-9; v += 0.001) {
    if (round_whole(v * d.dx) == in.step.dx && round_whole(v * d.dy) == in.step.dy) return true;
  }
  return false;
}

// How far the lead-in step's direction lies from the rotation, in degrees.
inline double step_off_rotation(const LeadIn& in, std::int32_t rotation_deg) {
  const double off = std::fabs(heading_of(in.step.dx, in.step.dy) - normalize_deg(rotation_deg));
  return std::min(off, 360.0 - off);
}

// The bound on that difference at a whole speed.
inline double bound_off_rotation(std::int32_t speed) {
  if (speed <= 3) return 14.0;
  if (speed <= 5) return 7.0;
  if (speed == 6) return 5.0;
  return 3.0;
}

inline std::string step_text(const LeadIn& in) { return "(" + num(in.step.dx) + ", " + num(in.step.dy) + ")"; }

// ---- lengths -------------------------------------------------------------------------------------------------------

inline const Track* find(Tracks folder, std::int32_t id) {
  for (const Track& t : folder) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

inline std::int64_t records(const Track& t) { return static_cast<std::int64_t>(t.records.size()); }

inline bool about(double value, double stated) { return value >= stated * 0.95 - 1e-9 && value <= stated * 1.05 + 1e-9; }

// Every listed track holds "about lo to about hi" records.
inline Found lengths_about(Tracks folder, std::span<const std::int32_t> ids, double lo, double hi) {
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

}  // namespace reef::authoring::small_folder
