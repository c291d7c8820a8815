#include "authoring/lint.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "authoring/design.hpp"

namespace reef::authoring {
namespace {

// A fixture track written stretch by stretch: each stretch appends records of one step at one rotation.
class Track {
 public:
  Track& start(std::int32_t x, std::int32_t y, std::int32_t rotation) {
    points.push_back({x, y, rotation, kAux});
    return *this;
  }
  /// `n` records, each one step of (dx, dy) on from the last, at `rotation` (the last record's when absent).
  Track& steps(std::int32_t dx, std::int32_t dy, std::int32_t n, std::optional<std::int32_t> rotation = {}) {
    TrackPoint p = points.back();
    if (rotation) p.rotation = *rotation;
    for (std::int32_t i = 0; i < n; ++i) {
      p.x += dx;
      p.y += dy;
      points.push_back(p);
    }
    return *this;
  }
  /// The last record once more, all four fields alike.
  Track& repeat() {
    points.push_back(points.back());
    return *this;
  }
  /// A turn in place of `n` records, one degree to the left every second record.
  Track& spin_left(std::int32_t n) {
    const TrackPoint from = points.back();
    for (std::int32_t j = 1; j <= n; ++j) {
      TrackPoint p = from;
      p.rotation = from.rotation - (j + 1) / 2;
      points.push_back(p);
    }
    return *this;
  }
  /// Record `record` (from 1) changed by `f`.
  template <class F>
  Track& with(std::int32_t record, F f) {
    f(points[static_cast<std::size_t>(record - 1)]);
    return *this;
  }
  /// Records `first` to `last` face `rotation`.
  Track& facing(std::int32_t first, std::int32_t last, std::int32_t rotation) {
    for (std::int32_t k = first; k <= last; ++k) points[static_cast<std::size_t>(k - 1)].rotation = rotation;
    return *this;
  }

  std::vector<TrackPoint> points;
};

// A crossing below the field, straight up at x = -100: record 1, a lead-in of 20 steps (records 2 to 21), a course
// of 30 slower steps (22 to 51), record 52 repeating record 51, and a lead-out of 20 steps (53 to 72).
Track below_the_field(std::int32_t x = -100, std::int32_t y = -300, std::int32_t lead_in_steps = 20,
                      std::int32_t lead_out_steps = 20) {
  return Track().start(x, y, 360).steps(0, 6, lead_in_steps).steps(0, 4, 30).repeat().steps(0, 6, lead_out_steps);
}

using Found = std::pair<std::string, std::int32_t>;  // rule, record

std::vector<Found> found(const LintReport& r) {
  std::vector<Found> out;
  for (const Finding& f : r.findings) out.emplace_back(f.rule, f.record);
  return out;
}

LintReport lint(const Track& t) { return lint_track(SizeClass::small, 1, t.points); }

TEST(Lint, EachRuleFindsItsFaultAtTheRecord) {
  struct Case {
    const char* what;
    Track track;
    std::vector<Found> want;
  };
  const auto straight_inside = Track().start(200, 100, 360).steps(0, 6, 20).steps(0, 4, 30).repeat().steps(0, 6, 100);
  const Case cases[] = {
      {"a straight crossing", below_the_field(), {}},
      {"the last course record split into two short steps",
       Track().start(-100, -300, 360).steps(0, 6, 20).steps(0, 4, 30).steps(0, 3, 2).steps(0, 6, 19),
       {}},
      {"a turn through up written as a jump, 3 then 354", below_the_field().facing(22, 22, 3).facing(23, 23, 354), {}},
      {"356 then 7, a turn to the right through up", below_the_field().facing(22, 22, 356).facing(23, 23, 7), {}},
      {"a change of 25 degrees", below_the_field().facing(22, 22, 25), {}},
      {"a lead-in and a lead-out of 17 steps", below_the_field(-100, -282, 17, 17), {}},
      {"a turn in place at the centre, then away",
       Track().start(568, 320, 360).spin_left(180).steps(-4, 0, 60).repeat().steps(-6, 0, 60),
       {}},

      {"y below -472", below_the_field(-100, -480), {{"range", 1}, {"range", 2}}},
      {"rotation 361", below_the_field().facing(30, 30, 361), {{"range", 30}}},
      {"aux 0", below_the_field().with(30, [](TrackPoint& p) { p.aux = 0; }), {{"aux", 30}}},
      {"a change of 26 degrees", below_the_field().facing(22, 22, 26), {{"turn", 22}, {"turn", 23}}},
      {"a lead-in that stands still",
       Track().start(-100, -300, 360).repeat().steps(0, 6, 20).steps(0, 4, 30).repeat().steps(0, 6, 20),
       {{"lead-in", 2}, {"still", 2}}},
      {"a lead-in step that is no speed at its facing", below_the_field().facing(1, 21, 20), {{"lead-in", 2}}},
      // Named where it breaks off: the step into record 18 is no longer a lead-in step.
      {"a lead-in of 16 steps", below_the_field(-100, -276, 16), {{"lead-in", 18}}},
      {"a rotation that changes at once", below_the_field().facing(2, 2, 10), {{"lead-in", 2}}},
      {"a lead-out step that is no speed at its facing", below_the_field().facing(51, 72, 20), {{"lead-out", 53}}},
      {"a lead-out of 16 steps", below_the_field(-100, -300, 20, 16), {{"lead-out", 52}}},
      {"a straight start inside the field", straight_inside, {{"start", 1}}},
      {"an end inside the field", below_the_field(200), {{"end", 72}}},
      {"no extra record",
       Track().start(-100, -300, 360).steps(0, 6, 20).steps(0, 4, 30).steps(0, 6, 20),
       {{"extra", 51}}},
      {"standing still on the course",
       Track().start(-100, -300, 360).steps(0, 6, 20).steps(0, 4, 8).repeat().steps(0, 4, 22).repeat().steps(0, 6, 20),
       {{"still", 30}}},
      {"a course facing 3 degrees off its travel", below_the_field().facing(22, 72, 3), {{"facing", 25}}},
      {"one step all the way",
       Track().start(-100, -300, 360).steps(0, 6, 40),
       {{"shape", 41}}},
      {"one record", Track().start(-100, -300, 360), {{"shape", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LintReport r = lint(c.track);
    std::ostringstream shown;
    print_report(shown, r, true);
    EXPECT_EQ(found(r), c.want) << shown.str();
  }
  EXPECT_EQ(found(lint_track(SizeClass::big, 1, {})), (std::vector<Found>{{"shape", 0}}));
}

// The runtime's rules alone give the whole lint's findings of those rules, word for word and in the same order,
// the counts of unlisted findings included.
TEST(Lint, TheRuntimeScopeGivesTheWholeLintsFindingsOfItsRules) {
  const auto shown = [](const std::vector<Finding>& findings) {
    std::string out;
    for (const Finding& f : findings) {
      out += std::to_string(f.record) + " " + f.rule + ": " + f.message + " +" + std::to_string(f.more) + "\n";
    }
    return out;
  };
  const Track tracks[] = {
      below_the_field(),
      below_the_field(-100, -480),
      below_the_field().facing(30, 30, 361).facing(40, 40, -1),
      below_the_field(200),
      // Every record out of range, the rotation too on some, and an end inside the field: more than a rule lists.
      below_the_field(-600).facing(10, 30, 400).with(72, [](TrackPoint& p) { p.x = 100, p.y = 100; }),
      Track().start(200, 100, 361),
      Track().start(-100, -300, 360).steps(0, 6, 40),
  };
  for (const Track& t : tracks) {
    const LintReport whole = lint(t);
    std::vector<Finding> kept;
    for (const Finding& f : whole.findings) {
      if (f.rule == "range" || f.rule == "end") kept.push_back(f);
    }
    const LintReport runtime = lint_track(SizeClass::small, 1, t.points, LintScope::runtime);
    EXPECT_EQ(shown(runtime.findings), shown(kept));
    EXPECT_TRUE(runtime.stretches.empty());
  }
  EXPECT_TRUE(lint_track(SizeClass::big, 1, {}, LintScope::runtime).clean());
}

TEST(Lint, StepLengthsCountToOneDecimalAndLeadStepsAreTheFacingRoundedPerAxis) {
  struct Case {
    const char* rule;  // the rule that measures the step into record 2
    Track track;
    bool allowed;
  };
  const auto step = [](std::int32_t dx, std::int32_t dy, bool allowed) {
    return Case{"step", Track().start(-300, -300, 90).steps(dx, dy, 1), allowed};
  };
  const auto lead_in = [](std::int32_t dx, std::int32_t dy, std::int32_t rotation, bool allowed) {
    return Case{"lead-in", Track().start(-400, -400, rotation).steps(dx, dy, 20).steps(0, 3, 20, 360), allowed};
  };
  const Case cases[] = {
      // sqrt(185) = 13.601 is the stated 13.6; the next whole step, sqrt(193) = 13.89, is too long.
      step(8, 11, true), step(-11, 8, true), step(10, 9, true), step(12, 7, false), step(-7, -12, false),
      step(13, 0, true), step(0, -13, true), step(14, 0, false), step(0, 14, false), step(13, 1, true),
      step(13, 5, false), step(1, -13, true),
      // (2, 2) at 54 is speed 3; (0, 1) at 29 is speed 1; (2, 1) at 69 or 74 is speed 2. (2, 2) at 60 would need
      // a speed of at least 3 across and at most 2.9 up; (0, 6) at 6 leans too far for its length.
      lead_in(2, 2, 54, true), lead_in(0, 1, 29, true), lead_in(2, 1, 69, true), lead_in(2, 1, 74, true),
      lead_in(2, 2, 60, false), lead_in(0, 6, 6, false), lead_in(0, 6, 4, true), lead_in(-1, 11, 352, true),
      lead_in(2, -6, 156, true), lead_in(2, -1, 131, true),
  };
  for (const Case& c : cases) {
    const TrackPoint& from = c.track.points[0];
    const TrackPoint& to = c.track.points[1];
    SCOPED_TRACE(testing::Message() << c.rule << " (" << to.x - from.x << ", " << to.y - from.y << ") at "
                                    << from.rotation);
    std::vector<Found> of_rule;
    for (const Found& f : found(lint(c.track))) {
      if (f.first == c.rule) of_rule.push_back(f);
    }
    const std::vector<Found> want = c.allowed ? std::vector<Found>{} : std::vector<Found>{{c.rule, 2}};
    EXPECT_EQ(of_rule, want);
  }
}

TEST(Lint, ReportListsFindingsByRecordWithTheCountOfTheRestAfterTheirRule) {
  // 40 records beyond the lowest y: the first 12 are listed, the other 28 counted on a line after them.
  const LintReport r = lint(Track().start(-100, -512, 360).steps(0, 1, 39).steps(0, 6, 30).repeat().steps(0, 8, 30));
  std::ostringstream out;
  print_report(out, r, false);
  const std::string text = out.str();
  EXPECT_THAT(text,
              testing::StartsWith("small 1 (101 records): 40 findings\n  record 1: range: position (-100, -512)"));
  EXPECT_THAT(text, testing::HasSubstr("  record 12: range: position (-100, -501) outside x -504 to 1664, y -472 to "
                                       "1114\n  range: and 28 more of this kind\n"));
}

TEST(Lint, CleanTracksPrintNothingUnlessVerbose) {
  const LintReport r = lint(below_the_field());
  ASSERT_TRUE(r.clean());
  std::ostringstream quiet, verbose;
  print_report(quiet, r, false);
  print_report(verbose, r, true);
  EXPECT_EQ(quiet.str(), "");
  EXPECT_THAT(verbose.str(), testing::StartsWith("small 1 (72 records): clean\n"));
  EXPECT_THAT(verbose.str(), testing::HasSubstr("  . lead-in records 1 to 21: 20 steps of (0, 6) facing 360"));
  EXPECT_THAT(verbose.str(), testing::HasSubstr("  . extra records 51 to 52: record 52 repeats record 51"));
}

}  // namespace
}  // namespace reef::authoring
