#include "authoring/lint.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "authoring/design.hpp"
#include "authoring/rounding.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring {
namespace {

constexpr std::int32_t kMinX = -504, kMaxX = 1664, kMinY = -472, kMaxY = 1114;
// Step lengths are stated to one decimal: sqrt(185) = 13.601, the longest steps of the set, counts as 13.6.
constexpr double kMaxStep = 13.65;
constexpr std::int32_t kMaxAxisStep = 13;
constexpr std::int32_t kMaxTurn = 25;
constexpr std::int32_t kMinLeadSteps = 17;
constexpr std::size_t kMaxPerRule = 12;  // findings of one rule shown per track; the rest are counted

using Track = std::span<const TrackPoint>;

std::string n(std::int64_t v) { return std::to_string(v); }

std::string fixed(double v, int places) {
  const double scale = places == 1 ? 10.0 : 100.0;
  const long long k = std::llround(std::fabs(v) * scale);
  std::string frac = n(k % static_cast<long long>(scale));
  while (frac.size() < static_cast<std::size_t>(places)) frac.insert(frac.begin(), '0');
  return std::string(v < 0 && k != 0 ? "-" : "") + n(k / static_cast<long long>(scale)) + "." + frac;
}

std::string pair_text(std::int32_t a, std::int32_t b) { return "(" + n(a) + ", " + n(b) + ")"; }

bool inside_field(const TrackPoint& p) { return p.x >= 0 && p.x <= kFieldWidth && p.y >= 0 && p.y <= kFieldHeight; }

struct Step {
  std::int32_t dx, dy;
  bool operator==(const Step&) const = default;
};

Step step_into(Track t, std::size_t k) { return {t[k].x - t[k - 1].x, t[k].y - t[k - 1].y}; }

// The speeds s > 0 at which rounding the facing per axis gives the step, or nothing: round(s sin r) = dx and
// round(s cos r) = dy, with halves rounded away from zero as the builder does.
std::optional<std::pair<double, double>> speeds_for(Step s, std::int32_t rotation) {
  const Direction d = direction_of(rotation);
  double lo = 1e-9, hi = 1e9;
  const auto clip = [&](double c, std::int32_t want) {
    if (std::fabs(c) < 1e-12) {
      if (want != 0) hi = -1;
      return;
    }
    // s c must round to `want`: |s c| in [|want| - 0.5, |want| + 0.5) on the side of want's sign.
    double a = (want - 0.5) / c, b = (want + 0.5) / c;
    if (a > b) std::swap(a, b);
    if (want == 0) {
      a = -0.5 / std::fabs(c);
      b = 0.5 / std::fabs(c);
    }
    lo = std::max(lo, a);
    hi = std::min(hi, b);
  };
  clip(d.dx, s.dx);
  clip(d.dy, s.dy);
  if (lo > hi - 1e-12) return std::nullopt;
  return std::pair(lo, hi);
}

class Linter {
 public:
  Linter(LintReport& r, Track t) : r_(r), t_(t) {}

  void add(std::int32_t record, const std::string& rule, std::string message) {
    std::size_t& count = per_rule_[rule];
    if (++count <= kMaxPerRule) r_.findings.push_back({record, rule, std::move(message)});
  }

  /// Orders the findings by record and puts each rule's count of unlisted findings after that rule's last one.
  void finish() {
    std::stable_sort(r_.findings.begin(), r_.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.record < b.record; });
    for (const auto& [rule_name, count] : per_rule_) {
      if (count <= kMaxPerRule) continue;
      const std::string& rule = rule_name;  // clang before 16 cannot capture a structured binding
      const std::size_t more = count - kMaxPerRule;
      const auto last =
          std::find_if(r_.findings.rbegin(), r_.findings.rend(), [&rule](const Finding& f) { return f.rule == rule; });
      r_.findings.insert(last.base(),
                         {0, rule, "and " + n(static_cast<std::int64_t>(more)) + " more of this kind", more});
    }
  }

  void run();

 private:
  void check_records();
  void check_lead(bool lead_in, std::size_t first, std::size_t last);
  bool straight_for(std::int32_t steps) const;

  LintReport& r_;
  Track t_;
  std::map<std::string, std::size_t> per_rule_;
};

void Linter::check_records() {
  for (std::size_t k = 0; k < t_.size(); ++k) {
    const TrackPoint& p = t_[k];
    const auto rec = static_cast<std::int32_t>(k + 1);
    if (p.x < kMinX || p.x > kMaxX || p.y < kMinY || p.y > kMaxY) {
      add(rec, "range", "position " + pair_text(p.x, p.y) + " outside x -504 to 1664, y -472 to 1114");
    }
    if (p.rotation < 0 || p.rotation > 360) add(rec, "range", "rotation " + n(p.rotation) + " outside 0 to 360");
    if (p.aux != kAux) add(rec, "aux", "aux " + n(p.aux) + ", expected -2");
    if (k == 0) continue;
    const Step s = step_into(t_, k);
    const double len = std::hypot(double(s.dx), double(s.dy));
    if (len >= kMaxStep || std::abs(s.dx) > kMaxAxisStep || std::abs(s.dy) > kMaxAxisStep) {
      add(rec, "step",
          "step " + pair_text(s.dx, s.dy) + " of " + fixed(len, 2) + " units, more than 13.6 or 13 along an axis");
    }
    const std::int32_t turn = angle_between_deg(t_[k - 1].rotation, p.rotation);
    if (turn > kMaxTurn) {
      add(rec, "turn",
          "rotation " + n(t_[k - 1].rotation) + " to " + n(p.rotation) + ", a change of " + n(turn) +
              " degrees, more than 25");
    }
  }
}

// Whether the first `steps` steps are one step at record 1's rotation.
bool Linter::straight_for(std::int32_t steps) const {
  if (t_.size() <= static_cast<std::size_t>(steps)) return false;
  const Step s = step_into(t_, 1);
  for (std::size_t k = 1; k <= static_cast<std::size_t>(steps); ++k) {
    if (step_into(t_, k) != s || t_[k].rotation != t_[0].rotation) return false;
  }
  return true;
}

// A lead-in covers records first..last (one step fewer than records); a lead-out likewise.
void Linter::check_lead(bool lead_in, std::size_t first, std::size_t last) {
  const char* rule = lead_in ? "lead-in" : "lead-out";
  const Step s = step_into(t_, first + 1);
  const std::int32_t rotation = t_[last].rotation;
  const auto steps = static_cast<std::int32_t>(last - first);
  const auto speeds = speeds_for(s, rotation);
  std::string detail = n(steps) + " steps of " + pair_text(s.dx, s.dy) + " facing " + n(rotation);
  if (speeds) detail += ", speed " + fixed(speeds->first, 2) + " to " + fixed(std::min(speeds->second, 99.0), 2);
  r_.stretches.push_back({rule, static_cast<std::int32_t>(first + 1), static_cast<std::int32_t>(last + 1), detail});
  if (s.dx == 0 && s.dy == 0) {
    add(static_cast<std::int32_t>(first + 1), rule, std::string("the ") + rule + " stands still");
    return;
  }
  if (!speeds) {
    add(static_cast<std::int32_t>(first + 2), rule,
        "step " + pair_text(s.dx, s.dy) + " is not the facing " + n(rotation) + " at any speed rounded per axis");
  }
  if (steps < kMinLeadSteps) {
    add(static_cast<std::int32_t>(first + 1), rule,
        std::string("the ") + rule + " lasts " + n(steps) + " steps, expected 17 or more");
  }
}

void Linter::run() {
  const std::size_t size = t_.size();
  check_records();
  if (size < 2) {
    add(1, "shape", "a track of " + n(static_cast<std::int64_t>(size)) + " record cannot enter and leave the field");
    return;
  }

  // Turns in place: runs of one position over three or more records, or two records with different rotations.
  std::vector<bool> in_place(size, false);
  for (std::size_t a = 0; a < size;) {
    std::size_t b = a;
    while (b + 1 < size && t_[b + 1].x == t_[a].x && t_[b + 1].y == t_[a].y) ++b;
    bool turns = false;
    for (std::size_t k = a + 1; k <= b; ++k) turns = turns || t_[k].rotation != t_[k - 1].rotation;
    if (b > a && turns) {
      for (std::size_t k = a; k <= b; ++k) in_place[k] = true;
      r_.stretches.push_back({"spin", static_cast<std::int32_t>(a + 1), static_cast<std::int32_t>(b + 1),
                              "turn in place at " + pair_text(t_[a].x, t_[a].y) + " from " + n(t_[a].rotation) +
                                  " to " + n(t_[b].rotation)});
    }
    a = b + 1;
  }
  const bool spin = in_place[0];
  // A ring starts on its circle inside the field and turns from record 1; a track that starts inside and runs
  // straight on one step and one rotation is a lead-in in the wrong place.
  const bool ring = !spin && inside_field(t_[0]) && !straight_for(kMinLeadSteps);

  // Lead-in: from record 1, one step at record 1's rotation.
  std::size_t lead_in_last = 0;
  if (!spin && !ring) {
    const Step s = step_into(t_, 1);
    lead_in_last = 1;
    while (lead_in_last + 1 < size && step_into(t_, lead_in_last + 1) == s &&
           t_[lead_in_last + 1].rotation == t_[0].rotation && t_[lead_in_last].rotation == t_[0].rotation) {
      ++lead_in_last;
    }
    if (t_[1].rotation != t_[0].rotation) lead_in_last = 0;
    if (lead_in_last == 0) {
      add(1, "lead-in", "no lead-in: the rotation changes at once");
    } else {
      check_lead(true, 0, lead_in_last);
    }
    if (inside_field(t_[0])) add(1, "start", "starts inside the field at " + pair_text(t_[0].x, t_[0].y));
  } else if (ring) {
    r_.stretches.push_back({"ring", 1, 1, "starts inside the field at " + pair_text(t_[0].x, t_[0].y)});
  }

  // Lead-out: back from the last record, one step at the last rotation.
  const Step out = step_into(t_, size - 1);
  std::size_t lead_out_first = size - 2;
  while (lead_out_first > lead_in_last && step_into(t_, lead_out_first) == out &&
         t_[lead_out_first].rotation == t_.back().rotation && t_[lead_out_first - 1].rotation == t_.back().rotation) {
    --lead_out_first;
  }
  if (lead_out_first <= lead_in_last && !spin && !ring) {
    add(static_cast<std::int32_t>(size), "shape", "no course: the lead-in runs into the lead-out");
  }
  check_lead(false, lead_out_first, size - 1);
  if (inside_field(t_.back())) {
    add(static_cast<std::int32_t>(size), "end", "ends inside the field at " + pair_text(t_.back().x, t_.back().y));
  }

  // The extra record where the course hands over to the lead-out: a repeat, or a split of one lead-out step.
  std::size_t course_last = lead_out_first;
  std::size_t repeat_at = size;  // index of the repeated record, if any
  const TrackPoint& l = t_[lead_out_first];
  if (lead_out_first >= 1 && t_[lead_out_first - 1] == l) {
    repeat_at = lead_out_first;
    course_last = lead_out_first - 1;
    r_.stretches.push_back({"extra", static_cast<std::int32_t>(lead_out_first),
                            static_cast<std::int32_t>(lead_out_first + 1),
                            "record " + n(static_cast<std::int64_t>(lead_out_first + 1)) + " repeats record " +
                                n(static_cast<std::int64_t>(lead_out_first))});
  } else if (lead_out_first >= 2) {
    const Step a = step_into(t_, lead_out_first - 1), b = step_into(t_, lead_out_first);
    const Step sum{a.dx + b.dx, a.dy + b.dy};
    const double la = std::hypot(double(a.dx), double(a.dy)), lb = std::hypot(double(b.dx), double(b.dy));
    const double lo = std::hypot(double(out.dx), double(out.dy));
    if (std::abs(sum.dx - out.dx) <= 1 && std::abs(sum.dy - out.dy) <= 1 && la < lo && lb < lo && la > 0 && lb > 0) {
      course_last = lead_out_first - 2;
      r_.stretches.push_back({"extra", static_cast<std::int32_t>(lead_out_first - 1),
                              static_cast<std::int32_t>(lead_out_first + 1),
                              "split step " + pair_text(a.dx, a.dy) + " + " + pair_text(b.dx, b.dy)});
    } else {
      add(static_cast<std::int32_t>(lead_out_first + 1), "extra",
          "no extra record before the lead-out: expected the last course record repeated or one lead-out step "
          "split in two, saw steps " +
              pair_text(a.dx, a.dy) + " and " + pair_text(b.dx, b.dy));
    }
  }

  // Standing still anywhere else.
  for (std::size_t k = 1; k < size; ++k) {
    if (t_[k].x != t_[k - 1].x || t_[k].y != t_[k - 1].y) continue;
    if (in_place[k] || k == repeat_at) continue;
    add(static_cast<std::int32_t>(k + 1), "still",
        "stands still at " + pair_text(t_[k].x, t_[k].y) + " outside a turn in place and the extra record");
  }

  // On the course the rotation follows the direction of travel: record i-4 to record i+4 against record i.
  const std::size_t course_first = lead_in_last;
  if (course_last > course_first) {
    std::int32_t windows = 0, within2 = 0, within5 = 0;
    std::vector<std::int32_t> worst;
    for (std::size_t i = course_first + 4; i + 4 <= course_last; ++i) {
      bool skip = false;
      for (std::size_t k = i - 4; k <= i + 4 && !skip; ++k) skip = in_place[k];
      const double dx = t_[i + 4].x - t_[i - 4].x, dy = t_[i + 4].y - t_[i - 4].y;
      if (skip || (dx == 0 && dy == 0)) continue;
      const double seen = heading_of(dx, dy);
      double off = std::fmod(std::fabs(seen - t_[i].rotation), 360.0);
      if (off > 180.0) off = 360.0 - off;
      ++windows;
      within2 += off <= 2.0 + 1e-9;
      within5 += off <= 5.0 + 1e-9;
      if (off > 5.0 + 1e-9 && worst.size() < 5) worst.push_back(static_cast<std::int32_t>(i + 1));
    }
    std::string detail = n(windows) + " records measured";
    if (windows > 0) {
      detail += ", " + fixed(100.0 * within2 / windows, 1) + "% within 2 degrees, " +
                fixed(100.0 * within5 / windows, 1) + "% within 5";
    }
    r_.stretches.push_back(
        {"course", static_cast<std::int32_t>(course_first + 1), static_cast<std::int32_t>(course_last + 1), detail});
    if (windows > 0 && (within2 * 10 < windows * 9 || within5 * 100 <= windows * 98)) {
      std::string where;
      for (const std::int32_t w : worst) where += (where.empty() ? " (more than 5 off at records " : ", ") + n(w);
      if (!where.empty()) where += ")";
      add(static_cast<std::int32_t>(course_first + 1), "facing",
          "on the course the rotation agrees with the direction of travel within 2 degrees in " + n(within2) + " of " +
              n(windows) + " records and within 5 in " + n(within5) + "; expected 9 in 10 and more than 98 in 100" +
              where);
    }
  }
}

}  // namespace

LintReport lint_track(SizeClass size, std::int32_t id, std::span<const TrackPoint> records) {
  LintReport report;
  report.size = size;
  report.id = id;
  report.records = static_cast<std::int32_t>(records.size());
  if (records.empty()) {
    report.findings.push_back({0, "shape", "no records"});
    return report;
  }
  Linter linter(report, records);
  linter.run();
  linter.finish();
  return report;
}

void print_report(std::ostream& out, const LintReport& report, bool verbose) {
  if (report.clean() && !verbose) return;
  out << size_class_name(report.size) << ' ' << report.id << " (" << report.records << " records): ";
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
      out << "  . " << s.kind << " records " << s.first << " to " << s.last << ": " << s.detail << '\n';
    }
  }
}

}  // namespace reef::authoring
