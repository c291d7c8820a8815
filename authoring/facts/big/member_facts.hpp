// What the family lines say of a big track, as facts: the opening (first record, lead-in, length), where it starts
// and ends against the field, and the opening of its course (a facing held or turned to, at a speed).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "authoring/conformance.hpp"
#include "authoring/designs/big/member.hpp"
#include "tracks/rotation.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring::big_facts {

/// Every big track starts 136 to 383 units beyond the field's nearest point (what is off, or nothing).
inline std::optional<std::string> starts_beyond_field(const TrackPoint& start) {
  const double d = distance_from_field(start);
  if (d >= 136.0 && d <= 383.0) return std::nullopt;
  return "start " + std::to_string(d) + " units beyond";
}

/// "Ends `lo` to `hi` units beyond an edge": the last record lies that far past the edge line it is furthest past.
inline Facts& ends_beyond_edge(Facts& facts, std::int32_t lo, std::int32_t hi) {
  return facts.holds("ends " + std::to_string(lo) + " to " + std::to_string(hi) + " units beyond an edge",
                     [=](std::span<const TrackPoint> t) -> std::optional<std::string> {
                       const double beyond = beyond_edge(t.back().x, t.back().y);
                       if (beyond >= lo && beyond <= hi) return std::nullopt;
                       return "last record at (" + std::to_string(t.back().x) + ", " + std::to_string(t.back().y) +
                              "), " + std::to_string(std::lround(beyond)) + " units beyond";
                     });
}

/// Every big track starts 136 to 383 units beyond the field's nearest point and ends outside the field.
inline Facts& outside_field(Facts& facts) {
  facts.holds("starts 136 to 383 units beyond the field",
              [](std::span<const TrackPoint> t) { return starts_beyond_field(t.front()); });
  facts.holds("ends outside the field", [](std::span<const TrackPoint> t) -> std::optional<std::string> {
    const TrackPoint& p = t.back();
    if (!inside_field(p)) return std::nullopt;
    return "last record at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
  });
  return facts;
}

/// A member's line as its row in the family table states it: record 1, the lead-in (exactly or at least so many
/// steps), about so many records, the record the row pins, and where it starts and ends against the field.
inline Facts& member(Facts& facts, const big_rows::Member& m) {
  facts.record(1, m.x, m.y, m.rotation).length_about(m.about);
  if (m.at_least > 0) {
    facts.lead_in_at_least(m.dx, m.dy, m.at_least);
  } else {
    facts.lead_in(m.dx, m.dy, m.lead_steps);
  }
  if (m.pin.record > 0) facts.position(m.pin.record, m.pin.x, m.pin.y);
  return outside_field(facts);
}

/// "A course at `speed`": the mean step over records `first` to `last` is the speed within 5 percent (half steps
/// included, which shorten it by a percent or two).
inline Facts& course_speed(Facts& facts, std::int32_t first, std::int32_t last, double speed) {
  return facts.mean_speed(first, last, speed, 0.05 * speed);
}

/// A course a line states after the lead-in, over records `first` (the first after the lead-in) to `last`: turning
/// from the lead-in's facing `from` to `lo` up to record `arrive` (no turn when `arrive` is `first`), then facing
/// `lo` to `hi`; with a `speed` (0: none stated), the mean step over it all is that within `tolerance`.
struct Course {
  std::int32_t id;
  std::int32_t first, arrive, last;
  std::int32_t from, lo, hi;
  double speed, tolerance;
};

/// Whether a line states its course's speed.
enum class Speed { stated, unstated };

/// What a line states of its course that its row does not hold (a member laid out by hand has no pieces in its
/// row); 0 where the row holds it.
struct Stated {
  std::int32_t to = 0;      // turning: the facing turned to; holding: the facing held beside the lead-in's
  std::int32_t arrive = 0;  // turning: the record the turn arrives on
  std::int32_t last = 0;    // the last record the course is stated over
  double speed = 0.0;
  double tolerance = 0.0;  // 0: 5 percent of the speed
};

namespace detail {

inline Error course_fault(const big_rows::Member& m, const std::string& what) {
  return Error{ErrorKind::invalid_value, "", {}, track_name(SizeClass::big, m.id) + ": its course: " + what};
}

// The number the row holds or else the one the line states, exactly one of them (0: not given).
inline Result<std::int32_t> given_once(const big_rows::Member& m, std::string_view what, std::int32_t in_row,
                                       std::int32_t stated) {
  if ((in_row == 0) == (stated == 0)) {
    return course_fault(m, std::string(what) + ": expected it from the row or from the line, saw it from " +
                               (in_row == 0 ? "neither" : "both"));
  }
  return in_row != 0 ? in_row : stated;
}

// The course of row `m` over its first `records` course records (0: as many as `s` states), `s` filling in what
// the row lacks; its facings are the lead-in's until `holding` or `turning` says otherwise.
inline Result<Course> course_of(const big_rows::Member& m, std::int32_t records, Speed speed, const Stated& s) {
  if (m.at_least != 0) return course_fault(m, "expected a lead-in stated exactly, saw at_least");
  const std::int32_t first = m.lead_steps + 2;
  const Result<std::int32_t> last = given_once(m, "its last record", records != 0 ? first + records - 1 : 0, s.last);
  if (!last) return last.error();
  Course c{.id = m.id, .first = first, .arrive = first, .last = *last, .from = m.rotation, .lo = m.rotation,
           .hi = m.rotation, .speed = 0.0, .tolerance = 0.0};
  if (speed == Speed::stated) {
    if ((m.speed == 0.0) == (s.speed == 0.0)) {
      return course_fault(m, std::string("speed: expected it from the row or from the line, saw it from ") +
                                 (m.speed == 0.0 ? "neither" : "both"));
    }
    c.speed = m.speed != 0.0 ? m.speed : s.speed;
    c.tolerance = s.tolerance != 0.0 ? s.tolerance : 0.05 * c.speed;
  } else if (s.speed != 0.0 || s.tolerance != 0.0) {
    return course_fault(m, "speed: stated for a course whose line states none");
  }
  return c;
}

}  // namespace detail

/// "Then a course (at its speed) holding the lead-in's facing": from the row, over its straight records, and over a
/// first turn or a swing of under a degree (which lets the facing beside it be written too) with the straight after
/// it; for a
/// member laid out by hand, over the records and beside the facing that `s` states. A number given both by the row
/// and by `s`, or by neither, is what comes back instead.
inline Result<Course> holding(const big_rows::Member& m, Speed speed, Stated s = {}) {
  const big_rows::Turn& t = m.turns[0];
  const auto under_a_degree = [](double by) { return by != 0.0 && by > -1.0 && by < 1.0; };
  const bool drifts = t.to == 0 && under_a_degree(t.by);
  const bool swings = m.swing.out > 0 && under_a_degree(m.swing.by);
  const double by = drifts ? t.by : m.swing.by;
  Result<Course> c = detail::course_of(
      m, m.straight + (drifts ? t.records + t.straight : 0) + (swings ? m.swing.out + m.swing.back : 0), speed, s);
  if (!c) return c;
  if (s.arrive != 0 || ((drifts || swings) && s.to != 0)) {
    return detail::course_fault(m, "a facing or arrival given twice");
  }
  const std::int32_t beside =
      !(drifts || swings) ? (s.to != 0 ? s.to : m.rotation) : by < 0.0 ? m.rotation - 1 : m.rotation + 1;
  c->lo = std::min(m.rotation, beside);
  c->hi = std::max(m.rotation, beside);
  return c;
}

/// "Then a course (at its speed) turning to a facing": from the row, its straight records, its first turn and the
/// straight after it; for a member laid out by hand, to the facing, on the record and over the records that `s`
/// states.
inline Result<Course> turning(const big_rows::Member& m, Speed speed, Stated s = {}) {
  const big_rows::Turn& t = m.turns[0];
  Result<Course> c = detail::course_of(m, t.to != 0 ? m.straight + t.records + t.straight : 0, speed, s);
  if (!c) return c;
  const Result<std::int32_t> to = detail::given_once(m, "the facing turned to", t.to, s.to);
  if (!to) return to.error();
  const Result<std::int32_t> arrive =
      detail::given_once(m, "the record it arrives on", t.to != 0 ? c->first + m.straight + t.records : 0, s.arrive);
  if (!arrive) return arrive.error();
  c->lo = c->hi = *to;
  c->arrive = *arrive;
  return c;
}

/// The facts of a stated course: the turn without overshooting either facing, the facings held, the speed.
inline Facts& course(Facts& facts, const Course& c) {
  if (c.arrive > c.first) {
    const std::int32_t turn = turn_deg(c.from, c.lo);
    const bool clockwise = turn >= 0 && turn < 180;
    facts.rotations_within(c.first, c.arrive, clockwise ? c.from : c.lo, clockwise ? c.lo : c.from);
  }
  facts.rotations_within(c.arrive, c.last, c.lo, c.hi);
  return c.speed > 0.0 ? facts.mean_speed(c.first, c.last, c.speed, c.tolerance) : facts;
}

}  // namespace reef::authoring::big_facts
