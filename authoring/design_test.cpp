/*
 * Lays short tracks with `Design` and compares their records with values worked out by hand, then
 * does the same for rounding, the solver and the transforms. A typical test starts a track and
 * chains pieces; it reads `records()` to see what was laid, or calls `build()`, where faults, pins
 * and finishing take effect. Facing 0 is along +y and 90 along +x, so a step is (speed * sin,
 * speed * cos). Records are numbered from 1 while vectors index from 0, so record n sits at `[n -
 * 1]`. The finishing tests share three helper tracks and run the lint before and after finishing.
 */
#include "authoring/design.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "authoring/lint.hpp"
#include "authoring/rounding.hpp"
#include "authoring/transform.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring {
namespace {

// The step that arrives at `record`, counted from 1, so `record` must be at least 2. The
// difference is carried in a `TrackPoint` whose rotation and aux are plain zeros; only x and y
// mean anything.
TrackPoint step_of(const std::vector<TrackPoint>& r, std::size_t record) {
  const TrackPoint& a = r[record - 2];
  const TrackPoint& b = r[record - 1];
  return {b.x - a.x, b.y - a.y, 0, 0};
}

// The first value lies just under 1.5 and must still round to 2, so the rounding has to tolerate
// the error of a product such as 3 * sin 30. Without that, a step could differ by a unit from the
// one worked out on paper.
TEST(Rounding, HalvesGoAwayFromZeroEvenWhenTheDoubleFallsShort) {
  EXPECT_EQ(round_whole(1.4999999999999998), 2);  // 3 sin 30 in doubles
  EXPECT_EQ(round_whole(-0.5), -1);
  EXPECT_EQ(round_whole(0.49), 0);
  EXPECT_EQ(round_whole(-2.5000000001), -3);
}

// A lead-in step is rounded once per axis and then repeated, unlike a course, which rounds the
// running position. Speed 2 at 74 degrees is (1.92, 0.55), so the step is (2, 1) and three of them
// end at y = 3, where the exact line would be at 1.65 and round to 2.
TEST(Design, StraightStretchStepsAreTheRoundedFacing) {
  struct Case {
    double speed;
    std::int32_t rotation;
    std::int32_t dx, dy;
  };
  const Case cases[] = {{3, 54, 2, 2}, {1, 29, 0, 1}, {2, 69, 2, 1}, {2, 74, 2, 1}, {6.4, 51, 5, 4}, {3, 360, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " at " << c.rotation);
    Design d(SizeClass::small, 1);
    d.start(0, 0, c.rotation).lead_in_speed(c.speed, 3);
    const auto r = d.build();
    ASSERT_TRUE(r) << r.error().message;
    ASSERT_EQ(r->size(), 4u);
    EXPECT_EQ(r->back(), (TrackPoint{3 * c.dx, 3 * c.dy, c.rotation, kAux}));
  }
}

TEST(Design, StraightCoursePartsFollowTheExactLine) {
  // At 6 units along 51 degrees the rounded line mixes steps, and each record is the line rounded.
  Design d(SizeClass::big, 1);
  d.start(0, 0, 51).speed(6).straight(40);
  const auto r = d.build();
  ASSERT_TRUE(r);
  std::set<std::pair<int, int>> steps;
  for (std::size_t k = 2; k <= r->size(); ++k) {
    const TrackPoint s = step_of(*r, k);
    steps.insert({s.x, s.y});
    // Record k is k - 1 steps from the start. Each position is compared with the whole distance
    // rounded, so an error that built up from step to step would show.
    const double t = 6.0 * double(k - 1);
    EXPECT_EQ((*r)[k - 1].x, round_whole(t * std::sin(51 * M_PI / 180)));
    EXPECT_EQ((*r)[k - 1].y, round_whole(t * std::cos(51 * M_PI / 180)));
    EXPECT_EQ((*r)[k - 1].rotation, 51);
  }
  // One step is (4.66, 3.78) before rounding, so x advances by 4 or 5 and y by 3 or 4, and 40
  // records are enough to meet all four pairs.
  EXPECT_EQ(steps, (std::set<std::pair<int, int>>{{5, 4}, {4, 4}, {5, 3}, {4, 3}}));
}

TEST(Design, TurnThroughUpIsWrittenAsAJump) {
  struct Case {
    double from, turn;
    std::int32_t records;
  };
  // Slow and fast, clockwise and counter-clockwise, one landing exactly on up mid-piece.
  const Case cases[] = {{357, 6, 6}, {3, -6, 6}, {350, 20, 4}, {6, -17, 1}, {356, 11, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " by " << c.turn);
    Design d(SizeClass::small, 1);
    d.start(500, 300, static_cast<std::int32_t>(c.from)).speed(4).turn_by(c.turn, c.records).straight(2);
    const auto r = d.build();
    ASSERT_TRUE(r) << r.error().message;
    // Starts at the second record, the first one the turn wrote.
    for (std::size_t k = 1; k < r->size(); ++k) {
      EXPECT_NE((*r)[k].rotation % 360, 0) << "record " << k + 1;
      // A record may turn by no more than the whole piece, plus one degree for rounding and for
      // the jump over up. A rotation written on the wrong side of up would break this bound.
      EXPECT_LE(angle_between_deg((*r)[k - 1].rotation, (*r)[k].rotation), std::fabs(c.turn) + 1);
    }
  }
  Design d(SizeClass::small, 1);
  d.start(500, 300, 6).speed(4).turn_by(-17, 1);
  // 6 - 17 is -11, written as 349: the exact heading may leave [0, 360), the written rotation may
  // not.
  EXPECT_EQ(d.records().back().rotation, 349);
}

TEST(Design, TurnEndingOnUpHoldsItAsWrittenUp) {
  Design d(SizeClass::small, 1);
  // The shorter way from 20 to 0 is 20 degrees counter-clockwise, 2 a record, so `records()[10]`
  // is the turn's last record. Because the turn ends on up instead of passing through it, up is
  // written as such and not as 1 or 359, and the straight keeps it.
  d.start(500, 300, 20).speed(3).turn_to(0, 10).straight(3);
  EXPECT_EQ(d.records()[10].rotation, 360);
  EXPECT_EQ(d.records().back().rotation, 360);
  Design z(SizeClass::small, 1);
  // `up_as` comes before the turn because it governs only what is written after it.
  z.start(500, 300, 20).up_as(UpAs::deg0).speed(3).turn_to(0, 10).straight(3);
  EXPECT_EQ(z.records().back().rotation, 0);
}

TEST(Design, SpinsCountFromTheValueOfUpThatRunsOn) {
  Design ccw(SizeClass::small, 10101);
  // With phase 0.5 the count after j records is floor(0.5 * j + 0.5): 1, 1, 2, 2 and so on, so the
  // first turned record already drops to 359. After 92 records it is floor(46.5) = 46, giving 314.
  ccw.start(568, 320, 360).spin(Sense::counter_clockwise, 92, 0.5, 0.5);
  Design cw(SizeClass::small, 10102);
  // Without a phase the count is floor(0.5 * j): the first turned record still reads 0, and after
  // 97 records it is floor(48.5) = 48.
  cw.start(568, 320, 0).spin(Sense::clockwise, 97);
  const std::vector<std::int32_t> down = {360, 359, 359, 358, 358};
  const std::vector<std::int32_t> up = {0, 0, 1, 1, 2};
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(ccw.records()[k].rotation, down[k]);
    EXPECT_EQ(cw.records()[k].rotation, up[k]);
    EXPECT_EQ(ccw.records()[k].x, 568);
  }
  EXPECT_EQ(ccw.records()[92].rotation, 314);  // record 93
  EXPECT_EQ(cw.records()[97].rotation, 48);    // record 98
  for (std::size_t k = 0; k + 1 < ccw.records().size(); ++k) {
    // The phase of 0.5 puts one spin exactly one record ahead of the other, since floor(0.5 * (k +
    // 1)) equals floor(0.5 * k + 0.5). Hence the index k + 1 on one side only.
    EXPECT_EQ(cw.records()[k + 1].rotation, 360 - ccw.records()[k].rotation);
  }
}

TEST(Design, LeadOutsRepeatOrSplitTheHandOver) {
  Design rep(SizeClass::big, 1);
  rep.start(0, 0, 90).lead_in(3, 0, 20).lead_out(3, 0, 17, Extra::repeat());
  ASSERT_EQ(rep.record_count(), 1 + 20 + 1 + 17);
  // Record 21 is the last lead-in record and record 22 its repeat, equal in all four fields.
  EXPECT_EQ(rep.records()[20], rep.records()[21]);
  Design split(SizeClass::big, 1);
  split.start(0, 0, 155).lead_in(2, -5, 20).lead_out(2, -5, 33, Extra::split(1, -4));
  ASSERT_EQ(split.record_count(), 1 + 20 + 2 + 33);
  // Records 22 and 23 share one step of (2, -5): the given (1, -4), then the remaining (1, -1).
  // Whole steps resume at record 24, so the split adds two records before the 33 lead-out steps.
  EXPECT_EQ(step_of(split.records(), 22).x, 1);
  EXPECT_EQ(step_of(split.records(), 22).y, -4);
  EXPECT_EQ(step_of(split.records(), 23).x, 1);
  EXPECT_EQ(step_of(split.records(), 23).y, -1);
  EXPECT_EQ(step_of(split.records(), 24).y, -5);
  // Nothing may follow the lead-out.
  split.straight(3);
  EXPECT_FALSE(split.build());
}

TEST(Design, HalfStepsComeAtTheirCadence) {
  Design d(SizeClass::big, 1);
  d.start(0, 300, 90).speed(6).half_steps_every_records(12).straight(36);
  std::vector<std::size_t> halves;
  for (std::size_t k = 2; k <= d.records().size(); ++k) {
    // Facing 90 at speed 6, the exact x is a whole number at every record, so a half step is
    // exactly 3 and comparing for equality is enough.
    if (step_of(d.records(), k).x == 3) halves.push_back(k);
  }
  // The start is not a course record, so the twelfth course record is record 13, and the last half
  // step falls on the final record, 1 + 36.
  EXPECT_THAT(halves, testing::ElementsAre(13, 25, 37));
  Design u(SizeClass::big, 1);
  u.start(0, 300, 90).speed(6).half_steps_every(85).straight(60);
  std::size_t count = 0;
  for (std::size_t k = 2; k <= u.records().size(); ++k) count += step_of(u.records(), k).x == 3;
  EXPECT_EQ(count, 4u);  // 60 records of about 6 cover about 350 units: one every 85
}

TEST(Design, FillAvoidingUpNeverFacesExactlyUp) {
  // Each start leaves the plain fill facing exactly up somewhere: near the top edge heading up on its exit straight
  // up; a slow fish running along 45-degree lines on a record of its turn through up.
  struct Case {
    double speed;
    std::int32_t x, y, rotation, total;
  };
  const Case cases[] = {{3, 560, 560, 360, 110}, {1.5, 100, 300, 315, 900}};
  // Up may be written 0 or 360; the remainder catches both.
  const auto faces_up = [](const TrackPoint& p) { return p.rotation % 360 == 0; };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " from (" << c.x << ", " << c.y << ")");
    Design plain(SizeClass::small, 1);
    plain.start(c.x, c.y, c.rotation).speed(c.speed).fill(c.total, {.speed = c.speed});
    const auto p = plain.build();
    ASSERT_TRUE(p) << p.error().message;
    // Shows that the plain fill really does face up here; otherwise the check on `avoid_up` below
    // could pass without testing anything. The start is left out because the first case begins at
    // 360 by its own choice.
    EXPECT_TRUE(std::any_of(p->begin() + 1, p->end(), faces_up));
    Design d(SizeClass::small, 1);
    d.start(c.x, c.y, c.rotation).speed(c.speed).fill(c.total, {.speed = c.speed, .avoid_up = true});
    const auto r = d.build();
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r->size(), std::size_t(c.total));
    EXPECT_TRUE(std::none_of(r->begin() + 1, r->end(), faces_up));
  }
}

TEST(Design, ArcAndLineMeetTheirPointExactly) {
  Design d(SizeClass::small, 2010);
  // The lead-in ends on record 35 at (892, 694), leaving 70 records for an arc about 413 units
  // long. The arc therefore replaces speed 6 with about 5.9, which the tolerance below allows for.
  d.start(960, 830, 209).lead_in(-2, -4, 34).speed(6).arc_to(105, 631, 377);
  ASSERT_FALSE(d.failed());
  EXPECT_EQ(d.records()[104].x, 631);
  EXPECT_EQ(d.records()[104].y, 377);
  EXPECT_NEAR(d.current_speed(), 6.0, 0.5);
  // 55 records for about 243 units bring the speed down to about 4.5. The half steps cover less
  // ground, so the full steps must be slightly longer for the line still to end on its point.
  d.half_steps_every(85).line_to(160, 400, 300);
  EXPECT_EQ(d.records()[159].x, 400);
  EXPECT_EQ(d.records()[159].y, 300);
  // A point behind the fish cannot be reached by one arc.
  Design back(SizeClass::small, 1);
  back.start(0, 0, 90).speed(3).arc_to(20, -50, 0);
  EXPECT_THAT(back.build().error().message, testing::HasSubstr("ahead of the fish"));
}

TEST(Design, ArcFollowsItsCircleAtTheTangent) {
  Design d(SizeClass::small, 10023);
  d.start(568, 40, 270).arc(568, 320, Sense::clockwise, 0.405, 96);
  for (const TrackPoint& p : d.records()) {
    // Rounding each axis by up to half a unit moves a point at most 0.71 off the circle, so 1.0 is
    // enough.
    EXPECT_NEAR(std::hypot(p.x - 568.0, p.y - 320.0), 280.0, 1.0);
  }
  EXPECT_EQ(d.records()[1].rotation, 270);
  // 96 records of 0.405 degrees are 38.9 degrees of a circle of radius 280, which carries x about
  // 176 to the left of 568. Running the other way round would take it to the right.
  EXPECT_LT(d.records()[96].x, 568 - 150);
}

TEST(Design, PinsThatDoNotHoldNameTrackRecordAndPose) {
  Design d(SizeClass::big, 10014);
  // The pin on record 38 holds, since -379 + 37 * 6 = -157. Those on records 5 and 6 both fail,
  // and the message must name the one on record 5.
  d.start(-379, 455, 90).lead_in(6, 0, 37).pin(38, -157, 455).pin(5, 1, 2).pin_rotation(6, 91);
  const auto r = d.build();
  ASSERT_FALSE(r);
  EXPECT_THAT(r.error().message, testing::HasSubstr("big 10014: record 5: pinned (1, 2), got (-355, 455) facing 90"));
  Design len(SizeClass::big, 10014);
  len.start(0, 0, 90).pin_length(3);
  EXPECT_THAT(len.build().error().message, testing::HasSubstr("expected 3 records, saw 1"));
}

// A level crossing at 2 units a record: 30 lead-in steps from beyond the left edge, 620 course records that run
// level while they face `facing`, a repeat and 30 lead-out steps beyond the right edge.
Design level_crossing(std::int32_t facing) {
  // The lead-in keeps rotation 90 and ends on record 31 at x = -40; `face` then changes the
  // heading without adding a record. The 1240 units to x = 1200 take 620 records at 2 each.
  // Passing `true` keeps the facing although the line runs at 90, and the lead-out takes it over
  // from the last course record.
  Design d(SizeClass::big, 1);
  d.start(-100, 300, 90).lead_in(2, 0, 30).speed(2).face(facing).line_to(651, 1200, 300, true).lead_out(2, 0, 30);
  return d;
}

// A U-turn at 4 units a record: in from the left edge, half a circle of radius 200 about (50, 400) counter-clockwise
// over records 52 to 211, through up at record 131, and out to the left again.
Design u_turn() {
  // The lead-in and the straight end on record 51 at (50, 200), directly below the centre and
  // facing along the tangent. 160 records of 1.125 degrees make the half circle, about 3.9 units
  // each, close to the speed of 4.
  Design d(SizeClass::big, 1);
  d.start(-150, 200, 90).lead_in(4, 0, 30).speed(4).straight(20).arc(50, 400, Sense::counter_clockwise, 1.125, 160);
  return d.lead_out(-4, 0, 30);
}

// The level crossing facing 90 (or `laid`) with its records changed by `edit`, as laid records of a design.
Design edited(const std::function<void(std::vector<TrackPoint>&)>& edit, const Design& laid = level_crossing(90)) {
  // `edit` works on a copy and indexes from 0, so `r[299]` is record 300. The changed records then
  // enter the new design through `start_with` exactly as they stand.
  std::vector<TrackPoint> r = laid.records();
  edit(r);
  Design d(SizeClass::big, 1);
  d.start_with(r);
  return d;
}

TEST(Design, FinishingBringsRotationsAndPositionsWithinTheShapeRules) {
  using Agree = Finish::Agree;
  // `clean_as_laid` says whether the lint already accepts the track before finishing. Where it
  // does, only the check on `rotation` shows that the finishing step did its work.
  struct Case {
    const char* what;
    Design laid;
    Finish finish;
    std::int32_t record, rotation;  // record `record` ends facing `rotation`, or has left the track standing
    bool clean_as_laid;
  };
  const auto standing_at_300 = edited([](auto& r) { r[299].x = r[298].x; });
  // Laid facing 94 on a line running at 90, a record is 4 degrees off: stopping one short gives
  // 91, while a limit of 2 degrees gives 92. Record 35 keeps 94 because its window reaches back to
  // record 31, which belongs to the lead-in. On the U-turn, record 131 is where the tangent points
  // exactly up; the turn comes down from 90, so it is written 1.
  const Case cases[] = {
      {"a degree short of the window's direction", level_crossing(94), {.agree = Agree{}}, 100, 91, false},
      {"onto the window's direction", level_crossing(94), {.agree = Agree{.short_by_deg = 0}}, 100, 90, false},
      {"the first and last four course records keep theirs", level_crossing(94), {.agree = Agree{}}, 35, 94, false},
      {"records stated stay as laid", level_crossing(94), {.agree = Agree{.kept = {{1, 60}}}}, 60, 94, false},
      {"slow records by two degrees at most",
       level_crossing(94),
       {.agree = Agree{.beyond_deg = 1.5, .at_most_deg = 2, .slow_only = true}},
       100,
       92,
       false},
      {"a standing record moves between its neighbours", standing_at_300, {.standing = Finish::Standing::mended}, 300,
       90, false},
      {"a stretch held within stated facings",
       edited([](auto& r) { r[204].rotation = 93; }),
       {.within = {{.records = {200, 210}, .lo = 88, .hi = 92}}},
       205,
       92,
       true},
      {"a turn that does not step back", edited([](auto& r) { r[299].rotation = 89; }), {.rising = {{290, 310}}}, 300,
       90, true},
      {"a facing first reached on its record",
       edited([](auto& r) { r[297].rotation = r[298].rotation = r[299].rotation = 91; }),
       {.reached = {{300, 91}}},
       298,
       90,
       true},
      {"a U-turn laid facing ahead faces its circle, up on the way as the record before",
       edited([](auto& r) { std::for_each(r.begin() + 51, r.begin() + 212, [](auto& p) { p.rotation = 90; }); },
              u_turn()),
       {.round = Finish::Round{{52, 212}, 50, 400, Sense::counter_clockwise, 90, 180}},
       131,
       1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto as_laid = lint_track(SizeClass::big, 1, c.laid.records());
    EXPECT_EQ(as_laid.finding_count() == 0, c.clean_as_laid);
    // `finish` changes the design it is called on, so each case works on a copy.
    Design d = c.laid;
    const auto built = d.finish(c.finish).build();
    ASSERT_TRUE(built) << built.error().message;
    EXPECT_EQ(lint_track(SizeClass::big, 1, *built).finding_count(), 0u);
    EXPECT_EQ((*built)[static_cast<std::size_t>(c.record - 1)].rotation, c.rotation);
  }
}

TEST(Design, FinishingFailsWhereTheTrackIsNotAsStated) {
  Design standing = edited([](auto& r) { r[299].x = r[298].x; });
  EXPECT_THAT(standing.finish({.standing = Finish::Standing::refused}).build().error().message,
              testing::HasSubstr("record 300: expected no standing still"));
  Design lead_in = level_crossing(94);
  EXPECT_THAT(lead_in.finish({.lead_in_steps = 29}).build().error().message,
              testing::HasSubstr("expected a lead-in of 29 steps, saw 30"));
  // A lead-in of (2, 0) has no record a unit's move turns into a step of 13.6.
  Design longest = level_crossing(90);
  // Moving a record by one unit stretches a step of (2, 0) to 3 units at most, far short of 13.6,
  // so the build has to fail.
  EXPECT_FALSE(longest.finish({.longest_step = Records{2, 30}}).build());
}

TEST(Design, FinishingCarriesATrackLaidInAnotherFrame) {
  Design d = level_crossing(90);
  // The mirror sends x to 2 * 568 - x, so the start at -100 lands on 1236 and facing 90 becomes
  // 270; the shift then lifts y from 300 to 305.
  const auto built = d.finish({.image = {Transform::mirror_x(568), Transform::shift(0, 5)}}).build();
  ASSERT_TRUE(built);
  EXPECT_EQ(built->front(), (TrackPoint{1236, 305, 270, kAux}));
  // A turn through down, mirrored about a level line, turns through up and writes no up on the way.
  Design turn(SizeClass::small, 1);
  // The turn passes 180 on record 11, and the mirror maps a rotation r to 180 - r, so that record
  // lands on up. The mirrored turn runs from 10 to 350.
  turn.start(0, 0, 170).speed(2).turn_by(20, 20).finish({.image = {Transform::mirror_y(0)}});
  const auto turned = turn.build();
  ASSERT_TRUE(turned);
  for (const TrackPoint& p : *turned) EXPECT_NE(p.rotation % 360, 0);
}

TEST(Design, SolverFindsTheRateThatMeetsAPin) {
  Design base(SizeClass::small, 1);
  base.start(0, 0, 90).speed(5);
  // The function must change sign between the two bounds: at 0 the path stays level and gives 60,
  // at 1 it bends down about 67 units and gives about -7. Each trial turns a fresh copy of `base`,
  // and it reads the exact y because rounded positions would move in jumps.
  const auto rate = solve(0.0, 1.0, [&](double r) {
    Design trial = base;
    trial.turn_by(r * 40, 40);
    return trial.exact_y() + 60.0;
  });
  ASSERT_TRUE(rate);
  base.turn_by(*rate * 40, 40);
  EXPECT_NEAR(base.exact_y(), -60.0, 1e-6);
  // A function that never reaches zero must yield no rate.
  EXPECT_FALSE(solve(0.0, 1.0, [](double) { return 1.0; }));
}

TEST(Transform, MirrorsAndTheHalfTurnMapRotations) {
  EXPECT_EQ(Transform::mirror_x(568).apply_rotation(270), 90);
  // Mirroring 180 gives up, which the `UpAs` argument writes as 360 or 0; 360 is the default.
  EXPECT_EQ(Transform::mirror_y(321).apply_rotation(180), 360);
  EXPECT_EQ(Transform::mirror_y(321).apply_rotation(180, UpAs::deg0), 0);
  EXPECT_EQ(Transform::half_turn(567, 322).apply_rotation(249), 69);
  EXPECT_EQ(Transform::mirror_x(568).apply({600, 40, 270, kAux}), (TrackPoint{536, 40, 90, kAux}));
  EXPECT_EQ(Transform::mirror_y(321).apply({-44, 722, 180, kAux}, UpAs::deg0), (TrackPoint{-44, -80, 0, kAux}));
  // A half turn sends a point to twice the centre minus itself: 1134 - 1255 = -121 and 644 - 777 =
  // -133, with the rotation 180 degrees on.
  EXPECT_EQ(Transform::half_turn(567, 322).apply({1255, 777, 249, kAux}), (TrackPoint{-121, -133, 69, kAux}));
  EXPECT_EQ(Transform::shift(4, -3).apply({1, 1, 360, kAux}), (TrackPoint{5, -2, 360, kAux}));
}

TEST(Transform, ADesignGoesOnFromTheImageOfAnotherTrack) {
  Design base(SizeClass::small, 10010);
  base.start(-301, 524, 125).lead_in(3, -2, 101).speed(4).turn_by(-40, 30);
  // The lead-in fills records 1 to 102, so the first 89 all face 125 and none of the later turn is
  // taken over. Mirrored, they face 235.
  const auto image = transformed(first(base.records(), 89), Transform::mirror_x(568));
  Design d(SizeClass::small, 10009);
  d.start_with(image).speed(4).straight(10);
  ASSERT_FALSE(d.failed());
  for (std::size_t k = 0; k < 89; ++k) EXPECT_EQ(d.records()[k], Transform::mirror_x(568).apply(base.records()[k]));
  EXPECT_EQ(d.record_count(), 99);
  // The first record laid after the image keeps the facing of the image's last record, with no
  // call to `face`.
  EXPECT_EQ(d.records()[89].rotation, 235);
}

}  // namespace
}  // namespace reef::authoring
