// The rings: a fish that starts on a circle inside the field and runs round it at a nearly constant angle per
// record, with a half step now and then. After the stated records and as many revolutions as its length asks, it
// leaves the circle along the tangent at the ring's speed, stands one record and swims out by a straight lead-out.
//
// The ring is laid out here rather than with `Design::arc`: at 1.2 to 2 units per record whole-unit positions make
// the direction of travel between records four apart wander by several degrees from the tangent, so each rotation
// is that direction, kept within 4 degrees of the tangent.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "authoring/designs/small/rings.hpp"
#include "authoring/design_data.hpp"
#include "authoring/rounding.hpp"
#include "authoring/registry.hpp"
#include "authoring/transform.hpp"
#include "tracks/track_shape.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring {

namespace rings {
namespace {

constexpr std::string_view kSenses[] = {"clockwise", "counter-clockwise"};

constexpr FieldSpec kFields[] = {
    number("cx", -504, 1664, "units"),
    number("cy", -472, 1114, "units"),
    number("radius", 10, 1000, "units"),
    field_x("x"),
    field_y("y"),
    facing("rotation"),
    word("sense", kSenses),
    number("rate", 0.01, 30, "degrees per record"),
    whole("stated", 2, 10000, "records"),
    track_length("about"),
    whole("mirror.of", 1, 999999999),
    field_x("mirror.axis"),
    whole("mirror.records", 2, 10000, "records"),
    flag("mirror.near"),
    optional(number("half_every", 1, 1000, "units"), Ring{}.half_every),
    optional(number("lead_out_speed", 0.5, 20, "units per record"), Ring{}.lead_out_speed),
    optional(number("keep_within", 0, 50, "units"), Ring{}.keep_within),
    optional(number("revolution", 0, 100000, "records"), Ring{}.revolution),
};

const DataRows& rows() { return read_rows(kFile, SizeClass::small, {}, "rings", kFields); }

Ring ring_of(const DataRow& r) {
  return {.id = r.id,
          .cx = r.number("cx"),
          .cy = r.number("cy"),
          .radius = r.number("radius"),
          .x = r.whole("x"),
          .y = r.whole("y"),
          .rotation = r.whole("rotation"),
          .sense = r.whole("sense") == 0 ? Sense::clockwise : Sense::counter_clockwise,
          .rate = r.number("rate"),
          .stated = r.whole("stated"),
          .about = r.whole("about"),
          .mirror = {.of = r.whole("mirror.of"),
                     .axis = r.whole("mirror.axis"),
                     .records = r.whole("mirror.records"),
                     .near = r.flag("mirror.near")},
          .half_every = r.number("half_every"),
          .lead_out_speed = r.number("lead_out_speed"),
          .keep_within = r.number("keep_within"),
          .revolution = r.number("revolution")};
}

}  // namespace

Result<Ring> ring(std::int32_t id) {
  Result<DataRow> r = rows().row(id);
  if (!r) return r.error();
  return ring_of(*r);
}

Result<std::vector<Ring>> all() {
  const DataRows& read = rows();
  if (const auto e = read.first_error()) return *e;
  std::vector<Ring> out;
  for (const DataRow& r : read.rows) out.push_back(ring_of(r));
  return out;
}

std::vector<Ring> readable() {
  std::vector<Ring> out;
  for (const DataRow& r : rows().rows) out.push_back(ring_of(r));
  return out;
}

}  // namespace rings

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kMaxOffTangent = 4.0;  // rotation against the exact heading, degrees
constexpr double kLeadOutUnits = 200.0;

using rings::Ring;

// What the layout settles for a ring: the angle per full step and the travel before the first half step.
struct Tuning {
  double omega = 0.0;
  double half_first = 0.0;
};

double sign_of(Sense s) { return s == Sense::clockwise ? 1.0 : -1.0; }

double bearing_deg(double cx, double cy, double x, double y) { return std::atan2(x - cx, y - cy) / kDegToRad; }
// The exact path: positions and headings record by record, and the units left to the next half step.
struct Path {
  std::vector<double> x, y, heading, cadence_left;
};

// Half steps by distance travelled: the step whose full length would overshoot the mark by more than half itself
// goes half as far.
double next_step(double full, double every, double& left) {
  if (left < full * 0.5) {
    left = every - full * 0.5;
    return full * 0.5;
  }
  left -= full;
  return full;
}

// `records` records round the circle at `omega` degrees per full step, record 1 at the stated start.
Path ring_path(const Ring& r, const Tuning& tuning, std::int32_t records) {
  const double omega = tuning.omega;
  Path p;
  const double s = sign_of(r.sense);
  double phi = bearing_deg(r.cx, r.cy, r.x, r.y);
  const double full = r.radius * omega * kDegToRad;
  double left = tuning.half_first;
  for (std::int32_t k = 1; k <= records; ++k) {
    if (k > 1) phi += s * next_step(full, r.half_every, left) / r.radius / kDegToRad;
    const Direction d = direction_of(phi);
    p.x.push_back(k == 1 ? r.x : r.cx + r.radius * d.dx);
    p.y.push_back(k == 1 ? r.y : r.cy + r.radius * d.dy);
    p.heading.push_back(phi + s * 90.0);
    p.cadence_left.push_back(left);
  }
  return p;
}

// Mean degrees per record round (cx, cy) over records 1 to n of whole-unit records.
double measured_rate(const std::vector<TrackPoint>& t, double cx, double cy, std::int32_t n) {
  double sweep = 0;
  for (std::int32_t k = 1; k < n; ++k) {
    const auto& a = t[static_cast<std::size_t>(k - 1)];
    const auto& b = t[static_cast<std::size_t>(k)];
    sweep += shortest_turn_deg(bearing_deg(cx, cy, a.x, a.y), bearing_deg(cx, cy, b.x, b.y));
  }
  return std::fabs(sweep) / (n - 1);
}

// The path in whole units. A half step at 1.2 to 2 units per record can round to no move at all; the fish then takes
// the nearest other whole point instead, since it stands still only on the record before its lead-out.
std::vector<TrackPoint> rounded(const Path& p, const Ring& r) {
  std::vector<TrackPoint> t;
  t.push_back({r.x, r.y, r.rotation, kAux});
  for (std::size_t k = 1; k < p.x.size(); ++k) {
    TrackPoint q{round_whole(p.x[k]), round_whole(p.y[k]), 0, kAux};
    if (q.x == t.back().x && q.y == t.back().y) {
      const double fx = p.x[k] - q.x, fy = p.y[k] - q.y;
      if (std::fabs(fx) >= std::fabs(fy)) {
        q.x += fx >= 0 ? 1 : -1;
      } else {
        q.y += fy >= 0 ? 1 : -1;
      }
    }
    t.push_back(q);
  }
  return t;
}

// The full-step angle and half-step phase whose whole-unit records come nearest the stated mean rate, over the
// track's own first records and, for the first member of a mirror pair, over the other member's (the same records
// mirrored). Whole units leave the mean in steps of 0.002 to 0.004 degrees, so both are scanned, not solved; with
// `phase` given only the angle is.
Tuning tune(const Ring& r, std::span<const Ring> all, std::optional<double> phase = std::nullopt) {
  const Ring* pair = nullptr;
  for (const Ring& m : all) {
    if (m.mirror.of == r.id && !m.mirror.near) pair = &m;
  }
  const std::int32_t n = pair ? std::max(r.stated, pair->stated) : r.stated;
  Tuning best{r.rate, r.half_every};
  double best_error = 1e9;
  for (int j = 1; j <= 8; ++j) {
    const double first = phase ? *phase : r.half_every * j / 8.0;
    for (int i = 0; i <= 500; ++i) {
      const Tuning t{r.rate * (1.0 + 0.1 * i / 500.0), first};
      const auto records = rounded(ring_path(r, t, n), r);
      double error = std::fabs(measured_rate(records, r.cx, r.cy, r.stated) - r.rate);
      if (pair) error = std::max(error, std::fabs(measured_rate(records, r.cx, r.cy, pair->stated) - pair->rate));
      if (error < best_error - 1e-12) {
        best_error = error;
        best = t;
      }
    }
    if (phase) break;
  }
  return best;
}

// A rotation as written on a course: the rounded heading, never 0 or 360 on the way through up.
std::int32_t written(double heading) {
  const std::int32_t w = normalize_deg(round_whole(heading));
  const double m = std::fmod(heading, 360.0);
  return w != 0 ? w : up_in_turn(m < 0 ? m + 360.0 : m);
}

// How the ring track leaves: records on the circle, records on the tangent, lead-out step and steps.
struct Exit {
  std::int32_t ring_records = 0, straight_records = 0, lead_out_steps = 0;
  std::int32_t dx = 0, dy = 0, rotation = 0;
};

// Lays the tangent from the circle's record `t` for `n` records, continuing the half steps.
void extend_on_tangent(Path& p, const Ring& r, double omega, std::int32_t n) {
  const double full = r.radius * omega * kDegToRad;
  double left = p.cadence_left.back();
  const double h = p.heading.back();
  const Direction d = direction_of(h);
  for (std::int32_t k = 0; k < n; ++k) {
    const double step = next_step(full, r.half_every, left);
    p.x.push_back(p.x.back() + step * d.dx);
    p.y.push_back(p.y.back() + step * d.dy);
    p.heading.push_back(h);
    p.cadence_left.push_back(left);
  }
}

// The exit whose end lies nearest 300 units beyond one edge (a corner counts less well), first facing away from up,
// that brings the track to its length. Leaves after the stated records and after `not_before`.
std::optional<Exit> choose_exit(const Ring& r, double omega, const Path& ring, std::int32_t not_before) {
  std::optional<Exit> best;
  double best_score = 1e18;
  // No exit takes more than 1,500 records, even at 1.2 units per record from the far side of the field.
  const std::int32_t from = std::max({r.stated, not_before, r.about - 1500});
  for (std::int32_t t = from; t < static_cast<std::int32_t>(ring.x.size()); ++t) {
    const double h = ring.heading[static_cast<std::size_t>(t - 1)];
    const std::int32_t rot = written(h);
    if (angle_between_deg(rot, 0) < 10) continue;
    const Direction d = direction_of(rot);
    Exit e;
    e.ring_records = t;
    e.rotation = rot;
    e.dx = round_whole(r.lead_out_speed * d.dx);
    e.dy = round_whole(r.lead_out_speed * d.dy);
    e.lead_out_steps = std::max(17, round_whole(kLeadOutUnits / std::hypot(e.dx, e.dy)));
    e.straight_records = r.about - t - 1 - e.lead_out_steps;
    if (e.straight_records < 10) break;
    Path p;
    p.x = {ring.x[static_cast<std::size_t>(t - 1)]};
    p.y = {ring.y[static_cast<std::size_t>(t - 1)]};
    p.heading = {h};
    p.cadence_left = {ring.cadence_left[static_cast<std::size_t>(t - 1)]};
    extend_on_tangent(p, r, omega, e.straight_records);
    const double ex = round_whole(p.x.back()) + e.lead_out_steps * e.dx;
    const double ey = round_whole(p.y.back()) + e.lead_out_steps * e.dy;
    const double over = beyond_edge(ex, ey);
    if (over < 200.0 || over > 400.0) continue;
    const bool corner = (ex < 0 || ex > kFieldWidth) && (ey < 0 || ey > kFieldHeight);
    const double score = std::fabs(over - 300.0) + (corner ? 150.0 : 0.0);
    if (score < best_score) {
      best_score = score;
      best = e;
    }
  }
  return best;
}

// Whole-unit course records of the ring and its tangent: each rotation the direction from four records back to four
// ahead (lead-out records included), within 4 degrees of the exact heading; the last one faces the lead-out.
std::vector<TrackPoint> course_records(const Ring& r, const Path& p, const Exit& e) {
  std::vector<TrackPoint> t = rounded(p, r);
  std::vector<TrackPoint> ahead = t;
  TrackPoint q = t.back();
  ahead.push_back(q);
  for (std::int32_t k = 0; k < 4; ++k) {
    q.x += e.dx;
    q.y += e.dy;
    ahead.push_back(q);
  }
  const std::size_t n = t.size();
  for (std::size_t k = 1; k < n; ++k) {
    const double h = p.heading[k];
    double w = h;
    if (k >= 4) {
      const TrackPoint& a = ahead[k - 4];
      const TrackPoint& b = ahead[k + 4];
      const double chord = heading_of(b.x - a.x, b.y - a.y);
      w = h + std::clamp(shortest_turn_deg(h, chord), -kMaxOffTangent, kMaxOffTangent);
    }
    t[k].rotation = written(w);
  }
  t.back().rotation = e.rotation;
  return t;
}

// Builds a ring track; `opening` (when given) replaces its first records, an image of the pair's other member.
void lay_ring(Design& design, const Ring& r, std::span<const Ring> all, std::span<const TrackPoint> opening = {},
              std::optional<Tuning> tuning = std::nullopt) {
  if (!tuning) tuning = tune(r, all);
  const double omega = tuning->omega;
  const Path ring = ring_path(r, *tuning, r.about);
  const auto exit = choose_exit(r, omega, ring, static_cast<std::int32_t>(opening.size()));
  if (!exit) {
    design.fail("no exit from the ring brings the track to " + std::to_string(r.about) + " records");
    return;
  }
  Path p = ring;
  p.x.resize(static_cast<std::size_t>(exit->ring_records));
  p.y.resize(p.x.size());
  p.heading.resize(p.x.size());
  p.cadence_left.resize(p.x.size());
  extend_on_tangent(p, r, omega, exit->straight_records);
  std::vector<TrackPoint> records = course_records(r, p, *exit);
  std::copy(opening.begin(), opening.end(), records.begin());
  design.start_with(records).lead_out(exit->dx, exit->dy, exit->lead_out_steps, Extra::repeat()).pin_length(r.about);
}

// The member of a mirror pair: the other member's ring mirrored about the axis, at the other's angle per record,
// its first records the image of the other's records. In a near pair the last of them is a unit off the image where
// that brings the mean angle per record nearest the row's own (40101: the image alone runs 40100's 0.714 over
// those records, against 0.712).
void lay_mirrored(Design& design, const Ring& r, std::span<const Ring> all) {
  const Ring* other = nullptr;
  for (const Ring& m : all) {
    if (m.id == r.mirror.of) other = &m;
  }
  const auto base = built_records(design, SizeClass::small, r.mirror.of);
  if (!other) design.fail("mirror.of: expected a ring of " + std::string(rings::kFile) + ", saw " + std::to_string(r.mirror.of));
  if (design.failed()) return;
  std::vector<TrackPoint> image =
      transformed(first(base, static_cast<std::size_t>(r.mirror.records)), Transform::mirror_x(r.mirror.axis));
  if (r.mirror.near) {
    const TrackPoint image_end = image.back();
    double best_error = 1e9;
    TrackPoint best = image_end;
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
      image.back() = {image_end.x + dx, image_end.y + dy, image_end.rotation, kAux};
      const double off = std::fabs(std::hypot(image.back().x - r.cx, image.back().y - r.cy) - r.radius);
      const double error = std::fabs(measured_rate(image, r.cx, r.cy, r.mirror.records) - r.rate);
      if (off <= 2.0 && error < best_error) {
        best_error = error;
        best = image.back();
      }
    }
    image.back() = best;
  }
  lay_ring(design, r, all, image, tune(*other, all));
  design.pin(1, r.x, r.y, r.rotation);
}

// The ring of the design's track, laid out from its row; a ring that cannot be read fails with the place of its
// fault. A ring is tuned together with the ring that mirrors it, so one that is no image of another fails too while
// any row of the file cannot be read (it could be the image's): its module is never made from a part of its pair.
Design lay_out(Design design) {
  const Result<Ring> r = rings::ring(design.id());
  if (!r) {
    design.fail(r.error());
    return design;
  }
  if (r->mirror.of != 0) {
    lay_mirrored(design, *r, rings::readable());
    return design;
  }
  const Result<std::vector<Ring>> all = rings::all();
  if (!all) {
    Error e = all.error();
    e.message += " (and " + design.name() + ", which is tuned with the ring that mirrors it, is not laid)";
    design.fail(std::move(e));
    return design;
  }
  lay_ring(design, *r, *all);
  return design;
}

// Every track the manifest files under the rings' file is laid out so.
const bool kRegistered = (register_designs_of_file(rings::kFile, &lay_out), true);

}  // namespace
}  // namespace reef::authoring
