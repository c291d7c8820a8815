#include "authoring/lint.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>

#include "authoring/design.hpp"
#include "authoring/rounding.hpp"
#include "tracks/rotation.hpp"
#include "tracks/shape_rules.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring {
namespace {

namespace rules = shape_rules;

constexpr std::size_t kMaxPerRule = 12;  // findings of one rule shown per track; the rest are counted

using Track = std::span<const TrackPoint>;

std::string n(std::int64_t v) { return std::to_string(v); }

// A count and its noun, agreeing: "1 step", "17 steps".
std::string counted(std::int64_t v, const std::string& noun) { return n(v) + " " + noun + (v == 1 ? "" : "s"); }

// Formats with one decimal when places is 1 and with two otherwise, working on a whole number of
// tenths or hundredths. 1.05 at two places becomes 105, split into 1 and 5, and the 5 is padded to
// "05".
std::string fixed(double v, int places) {
  const double scale = places == 1 ? 10.0 : 100.0;
  const long long k = std::llround(std::fabs(v) * scale);
  std::string frac = n(k % static_cast<long long>(scale));
  while (frac.size() < static_cast<std::size_t>(places)) frac.insert(frac.begin(), '0');
  // The sign is dropped when the value rounds to zero, so -0.001 gives "0.00" and not "-0.00".
  return std::string(v < 0 && k != 0 ? "-" : "") + n(k / static_cast<long long>(scale)) + "." + frac;
}

std::string pair_text(std::int32_t a, std::int32_t b) { return "(" + n(a) + ", " + n(b) + ")"; }

// The speeds s > 0 at which rounding the facing per axis gives the step, or nothing: round(s sin r) = dx and
// round(s cos r) = dy, with halves rounded away from zero as the builder does.
std::optional<std::pair<double, double>> speeds_for(Step s, std::int32_t rotation) {
  const Direction d = direction_of(rotation);
  // Each axis narrows this one interval in turn. For (2, 2) at 54 the x axis allows about 1.85 to
  // 3.09 and the y axis 2.55 to 4.25, leaving 2.55 to 3.09; at 60 they allow 1.73 to 2.89 and 3 to
  // 5, which do not meet.
  double lo = 1e-9, hi = 1e9;
  const auto clip = [&](double c, std::int32_t want) {
    // The facing has no part along this axis, so no speed can move it. A wanted step of 0 then
    // sets no limit, and any other empties the interval by putting hi below lo.
    if (std::fabs(c) < 1e-12) {
      if (want != 0) hi = -1;
      return;
    }
    // s c must round to `want`: |s c| in [|want| - 0.5, |want| + 0.5) on the side of want's sign.
    double a = (want - 0.5) / c, b = (want + 0.5) / c;
    // Dividing by a negative c turns the two limits round.
    if (a > b) std::swap(a, b);
    // A wanted 0 limits the speed only from above, since the lower limit is negative and lo starts
    // just over zero.
    if (want == 0) {
      a = -0.5 / std::fabs(c);
      b = 0.5 / std::fabs(c);
    }
    lo = std::max(lo, a);
    hi = std::min(hi, b);
  };
  clip(d.dx, s.dx);
  clip(d.dy, s.dy);
  // Intervals that merely touch at one point count as empty too.
  if (lo > hi - 1e-12) return std::nullopt;
  return std::pair(lo, hi);
}

// The measure of how far a course's travel is off its rotation has a slack of 1e-9 degrees at each bound.
constexpr double kFacingSlackDeg = 1e-9;

bool facing_within_measured(double dx, double dy, std::int32_t rotation, double bound_deg) {
  return std::fabs(shortest_turn_deg(heading_of(dx, dy), rotation)) <= bound_deg + kFacingSlackDeg;
}

// Whether the travel (dx, dy), not both 0, is within kCloseDeg and within kLooseDeg of `rotation`, as
// facing_within_measured says. Against the rotation's unit vector the travel splits into a part along it and a part
// across it, and it is within a bound exactly when across <= tan(bound) along: a few multiplications instead of an
// arc tangent. Only where that margin is within a hair of 0 (1e-6 of the travel, far more than the rounding of
// either way, and an angle of about 6e-5 degrees) does the measure in degrees decide, so that both ways agree
// everywhere.
struct FacingOff {
  bool close = false;
  bool loose = false;
};

FacingOff facing_off(std::int64_t dx, std::int64_t dy, std::int32_t rotation) {
  struct Units {
    Direction of[360];
  };
  static const Units units = [] {
    Units u{};
    for (std::int32_t d = 0; d < 360; ++d) u.of[d] = direction_of(d);
    return u;
  }();
  static const double tan_close = std::tan(rules::kCloseDeg * std::numbers::pi / 180);
  static const double tan_loose = std::tan(rules::kLooseDeg * std::numbers::pi / 180);
  const double x = static_cast<double>(dx), y = static_cast<double>(dy);
  const Direction u = units.of[normalize_deg(rotation)];
  const double along = x * u.dx + y * u.dy, across = std::fabs(x * u.dy - y * u.dx);
  const double hair = 1e-6 * (std::fabs(x) + std::fabs(y));
  const auto within = [&](double tan_bound, double bound_deg) {
    const double margin = tan_bound * along - across;
    if (margin > hair) return true;
    if (margin < -hair) return false;
    return facing_within_measured(x, y, rotation, bound_deg);
  };
  return {within(tan_close, rules::kCloseDeg), within(tan_loose, rules::kLooseDeg)};
}

class Linter {
 public:
  // The shape is analysed only for the rules that read it.
  Linter(LintReport& r, Track t, LintScope scope)
      : r_(r), t_(t), scope_(scope), shape_(scope == LintScope::all ? analyse_track(t) : TrackShape{}) {}

  void add(std::size_t record, const std::string& rule, std::string message) {
    std::size_t& count = per_rule_[rule];
    // The count goes on rising past the limit although the message is dropped; finish needs the
    // full number.
    if (++count <= kMaxPerRule) r_.findings.push_back({static_cast<std::int32_t>(record), rule, std::move(message)});
  }

  void stretch(std::string kind, std::size_t first, std::size_t last, std::string detail) {
    r_.stretches.push_back(
        {std::move(kind), static_cast<std::int32_t>(first), static_cast<std::int32_t>(last), std::move(detail)});
  }

  /// Orders the findings by record and puts each rule's count of unlisted findings after that rule's last one.
  void finish() {
    // The sort is stable, so findings at the same record stay in the order the checks added them.
    // It has to come before the count lines go in, as their record 0 would move them to the front.
    std::stable_sort(r_.findings.begin(), r_.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.record < b.record; });
    for (const auto& [rule_name, count] : per_rule_) {
      if (count <= kMaxPerRule) continue;
      const std::string& rule = rule_name;  // clang before 16 cannot capture a structured binding
      const std::size_t more = count - kMaxPerRule;
      // A rule over the limit has listed findings, so this search succeeds. It is done afresh for
      // each rule because an insertion can invalidate iterators.
      const auto last =
          std::find_if(r_.findings.rbegin(), r_.findings.rend(), [&rule](const Finding& f) { return f.rule == rule; });
      // base() of a reverse iterator points one past the element found, which puts the line
      // directly after the rule's last finding.
      r_.findings.insert(last.base(),
                         {0, rule, "and " + n(static_cast<std::int64_t>(more)) + " more of this kind", more});
    }
  }

  void run();

 private:
  void check_range(std::size_t record);
  void check_end();
  void check_records();
  void check_lead(const char* rule, const StraightRun& run, std::size_t breaks_at);
  void check_extra();
  void check_course();

  // Takes a record number from 1 to the size of the track; 0 would wrap round to a huge index.
  const TrackPoint& at(std::size_t record) const { return t_[record - 1]; }

  LintReport& r_;
  Track t_;
  LintScope scope_;
  TrackShape shape_;
  std::map<std::string, std::size_t> per_rule_;
};

// Whether a record keeps every range, in one look: the common case costs a few comparisons.
constexpr bool within_ranges(const TrackPoint& p) noexcept {
  const auto within = [](std::int32_t v, std::int32_t lo, std::int32_t hi) {
    return static_cast<std::uint32_t>(v) - static_cast<std::uint32_t>(lo) <=
           static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo);
  };
  return within(p.x, rules::kMinX, rules::kMaxX) && within(p.y, rules::kMinY, rules::kMaxY) &&
         within(p.rotation, rules::kMinRotation, rules::kMaxRotation);
}

void Linter::check_range(std::size_t r) {
  const TrackPoint& p = at(r);
  if (p.x < rules::kMinX || p.x > rules::kMaxX || p.y < rules::kMinY || p.y > rules::kMaxY) {
    add(r, "range",
        "position " + pair_text(p.x, p.y) + " outside x " + n(rules::kMinX) + " to " + n(rules::kMaxX) + ", y " +
            n(rules::kMinY) + " to " + n(rules::kMaxY));
  }
  if (p.rotation < rules::kMinRotation || p.rotation > rules::kMaxRotation) {
    add(r, "range", "rotation " + n(p.rotation) + " outside 0 to 360");
  }
}

void Linter::check_end() {
  if (inside_field(t_.back())) add(t_.size(), "end", "ends inside the field at " + pair_text(t_.back().x, t_.back().y));
}

void Linter::check_records() {
  if (scope_ == LintScope::runtime) {
    for (std::size_t r = 1; r <= t_.size(); ++r) {
      if (!within_ranges(at(r))) check_range(r);
    }
    return;
  }
  for (std::size_t r = 1; r <= t_.size(); ++r) {
    const TrackPoint& p = at(r);
    if (!within_ranges(p)) check_range(r);
    if (p.aux != rules::kAux) add(r, "aux", "aux " + n(p.aux) + ", expected " + n(rules::kAux));
    if (r == 1) continue;
    const Step s = step_into(t_, r);
    if (s.squared() > rules::kMaxStepSquared || std::abs(s.dx) > rules::kMaxAxisStep ||
        std::abs(s.dy) > rules::kMaxAxisStep) {
      add(r, "step",
          "step " + pair_text(s.dx, s.dy) + " of " + fixed(s.length(), 2) +
              " units, more than 13.6 or 13 along an axis");
    }
    const std::int32_t turn = angle_between_deg(at(r - 1).rotation, p.rotation);
    if (turn > rules::kMaxTurnDeg) {
      add(r, "turn",
          "rotation " + n(at(r - 1).rotation) + " to " + n(p.rotation) + ", a change of " + n(turn) +
              " degrees, more than " + n(rules::kMaxTurnDeg));
    }
  }
}

// A lead-in or lead-out: one whole step along the rounded facing, for long enough. A run too short is named at the
// record where it breaks off.
void Linter::check_lead(const char* rule, const StraightRun& run, std::size_t breaks_at) {
  const Step s = run.step;
  const auto speeds = speeds_for(s, run.rotation);
  std::string detail = counted(static_cast<std::int64_t>(run.steps()), "step") + " of " + pair_text(s.dx, s.dy) +
                       " facing " + n(run.rotation);
  if (speeds) detail += ", speed " + fixed(speeds->first, 2) + " to " + fixed(std::min(speeds->second, 99.0), 2);
  stretch(rule, run.first, run.last, detail);
  if (s.still()) {
    add(run.first + 1, rule, std::string("the ") + rule + " stands still");
    return;
  }
  if (!speeds) {
    add(run.first + 1, rule,
        "step " + pair_text(s.dx, s.dy) + " is not the facing " + n(run.rotation) + " at any speed rounded per axis");
  }
  if (run.steps() < static_cast<std::size_t>(rules::kMinLeadSteps)) {
    add(breaks_at, rule,
        std::string("the ") + rule + " lasts " + counted(static_cast<std::int64_t>(run.steps()), "step") +
            ", expected " + n(rules::kMinLeadSteps) + " or more");
  }
}

// The extra record where the course hands over to the lead-out: a repeat, or a split of one lead-out step.
void Linter::check_extra() {
  const ExtraRecord& e = shape_.extra;
  const std::size_t f = shape_.lead_out.first;
  if (e.kind == ExtraRecord::Kind::repeat) {
    stretch("extra", e.records.first, e.records.last,
            "record " + n(static_cast<std::int64_t>(e.records.last)) + " repeats record " +
                n(static_cast<std::int64_t>(e.records.first)));
  } else if (e.kind == ExtraRecord::Kind::split) {
    const Step a = step_into(t_, f - 1), b = step_into(t_, f);
    stretch("extra", e.records.first, e.records.last,
            "split step " + pair_text(a.dx, a.dy) + " + " + pair_text(b.dx, b.dy));
  } else if (f >= 3) {
    const Step a = step_into(t_, f - 1), b = step_into(t_, f);
    add(f, "extra",
        "no extra record before the lead-out: expected the last course record repeated or one lead-out step split "
        "in two, saw steps " +
            pair_text(a.dx, a.dy) + " and " + pair_text(b.dx, b.dy));
  }
}

// On the course the rotation follows the direction of travel: record i-4 to record i+4 against record i. A course
// that strays is named at its first record more than 5 degrees off, or else at its first more than 2 off.
void Linter::check_course() {
  const RecordRange c = shape_.course;
  if (c.last <= c.first) return;
  constexpr auto reach = static_cast<std::size_t>(rules::kFacingReach);
  std::int32_t windows = 0, close = 0, loose = 0;
  std::size_t first_close_miss = 0;
  std::vector<std::size_t> worst;
  for (std::size_t i = c.first + reach; i + reach <= c.last; ++i) {
    const std::int64_t dx = std::int64_t{at(i + reach).x} - at(i - reach).x;
    const std::int64_t dy = std::int64_t{at(i + reach).y} - at(i - reach).y;
    if (shape_.turning_within({i - reach, i + reach}) || (dx == 0 && dy == 0)) continue;
    const FacingOff off = facing_off(dx, dy, at(i).rotation);
    ++windows;
    close += off.close;
    loose += off.loose;
    if (!off.close && first_close_miss == 0) first_close_miss = i;
    if (!off.loose && worst.size() < 5) worst.push_back(i);
  }
  std::string detail = counted(windows, "record") + " measured";
  if (windows > 0) {
    detail += ", " + fixed(100.0 * close / windows, 1) + "% within 2 degrees, " + fixed(100.0 * loose / windows, 1) +
              "% within 5";
  }
  stretch("course", c.first, c.last, detail);
  if (windows == 0 || (close * 100 >= windows * rules::kCloseShare && loose * 100 > windows * rules::kLooseShare)) {
    return;
  }
  std::string where;
  for (const std::size_t w : worst) {
    where += (where.empty() ? " (more than 5 off at records " : ", ") + n(static_cast<std::int64_t>(w));
  }
  if (!where.empty()) where += ")";
  add(worst.empty() ? first_close_miss : worst.front(), "facing",
      "on the course the rotation agrees with the direction of travel within 2 degrees in " + n(close) + " of " +
          n(windows) + " records and within 5 in " + n(loose) + "; expected 9 in 10 and more than 98 in 100" + where);
}

void Linter::run() {
  const std::size_t size = t_.size();
  check_records();
  if (size < 2) {
    if (scope_ == LintScope::all) {
      add(1, "shape", "a track of " + n(static_cast<std::int64_t>(size)) + " record cannot enter and leave the field");
    }
    return;
  }
  if (scope_ == LintScope::runtime) return check_end();
  for (const RecordRange& turn : shape_.turns_in_place) {
    stretch("spin", turn.first, turn.last,
            "turn in place at " + pair_text(at(turn.first).x, at(turn.first).y) + " from " +
                n(at(turn.first).rotation) + " to " + n(at(turn.last).rotation));
  }
  const StraightRun& in = shape_.lead_in;
  const StraightRun& out = shape_.lead_out;
  if (shape_.opening == Opening::lead_in) {
    if (in.steps() == 0) {
      add(2, "lead-in", "no lead-in: the rotation changes at once");
    } else {
      check_lead("lead-in", in, in.last + 1);
    }
    if (inside_field(t_[0])) add(1, "start", "starts inside the field at " + pair_text(t_[0].x, t_[0].y));
  } else if (shape_.opening == Opening::ring) {
    stretch("ring", 1, 1, "starts inside the field at " + pair_text(t_[0].x, t_[0].y));
  }
  check_end();
  if (shape_.opening == Opening::lead_in && out.first <= in.last) {
    add(size, "shape", "no course: the lead-in runs into the lead-out");
  } else {
    check_lead("lead-out", out, out.first);
    check_extra();
  }
  // Standing still anywhere but at the extra record's repeat, outside a turn in place.
  for (const std::size_t r : shape_.standing) {
    if (shape_.extra_repeat(r)) continue;
    add(r, "still", "stands still at " + pair_text(at(r).x, at(r).y) + " outside a turn in place and the extra record");
  }
  check_course();
}

}  // namespace

LintReport lint_track(SizeClass size, std::int32_t id, std::span<const TrackPoint> records, LintScope scope) {
  LintReport report;
  report.size = size;
  report.id = id;
  report.records = static_cast<std::int32_t>(records.size());
  if (records.empty()) {
    if (scope == LintScope::all) report.findings.push_back({0, "shape", "no records"});
    return report;
  }
  Linter linter(report, records, scope);
  linter.run();
  linter.finish();
  return report;
}

void print_report(std::ostream& out, const LintReport& report, bool verbose) {
  if (report.clean() && !verbose) return;
  out << track_name(report.size, report.id) << " (" << report.records << " records): ";
  if (report.clean()) {
    out << "clean\n";
  } else {
    const std::size_t count = report.finding_count();
    out << count << (count == 1 ? " finding\n" : " findings\n");
  }
  for (const Finding& f : report.findings) {
    out << "  ";
    if (f.record > 0) out << "record " << f.record << ": ";
    out << f.rule << ": " << f.message << '\n';
  }
  if (verbose) {
    for (const Stretch& s : report.stretches) {
      out << "  . " << s.kind << (s.first == s.last ? " record " + n(static_cast<std::int64_t>(s.first))
                                                    : " records " + n(static_cast<std::int64_t>(s.first)) + " to " +
                                                          n(static_cast<std::int64_t>(s.last)))
          << ": " << s.detail << '\n';
    }
  }
}

}  // namespace reef::authoring
