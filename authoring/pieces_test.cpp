// Rows that are lists of pieces, laid: a fit lays its pieces with the unknowns that meet its aims, and a piece that
// cannot be laid, or a pin, a length or a finish it sets that the built track misses, is said at its place.
#include "authoring/pieces.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/design_data.hpp"

namespace reef::authoring {
namespace {

// The tests parse rows from strings they put together, so this path serves as the name at the head
// of error messages. The expected texts below spell it out in full, so a change here has to be
// made in each of them too.
constexpr const char* kFile = "designs/small/dashes.toml";

// Row 1030 holding `list`, one piece a line from line 4 on.
DataRows rows_of(const std::string& list) {
  // Static, so the field is built once and outlives every `DataRows` returned from here, whether
  // or not the rows still refer to it.
  static const FieldSpec fields[] = {pieces::field()};
  return parse_rows("[[rows]]\nid = 1030\npieces = [\n" + list + "\n]\n", kFile, SizeClass::small, {}, "rows", fields);
}

// The track row 1030 of `list` builds, or what keeps it from being read, laid or built.
Result<std::vector<TrackPoint>> built(const std::string& list) {
  // Takes `list` through three stages that can each fail: reading the row, laying its pieces,
  // building the track. The caller gets the first two kinds of failure and the third through the
  // same `Result`, so a test case need not say which stage it is about.
  const Result<DataRow> row = rows_of(list).row(1030);
  if (!row) return row.error();
  // Size and id match those the row is read under; the expected messages say "small 1030" whether
  // the reading or the laying fails.
  Design design(SizeClass::small, 1030);
  // Returns nothing: a piece that cannot be laid marks the design as failed, and the error comes
  // out of `build()` below.
  pieces::lay_pieces(design, row->pieces("pieces"), kFile);
  return design.build();
}

// A short track: in from the left at 6, on at 6, out; `course` stands between the lead-in and the lead-out.
std::string track_with(const std::string& course, const std::string& after = "") {
  return "  {piece = \"start\", x = -200, y = 300, rotation = 90},\n"
         "  {piece = \"lead_in\", dx = 6, dy = 0, steps = 20},\n"
         "  {piece = \"speed\", to = 6},\n" +
         course +
         "\n  {piece = \"lead_out\", dx = 6, dy = 0, steps = 20},\n" + after;
}

// The aim sets x and y but no heading: two misses for two unknowns. The heading needs no aim,
// since `turn` and `30 - turn` add up to 30 whatever the fit finds. From (-80, 300) the aim is 260
// across and 60 down, about 267 away, so 40 records need a speed a little above 6.67, not the
// guessed 5.
TEST(Pieces, AFitLaysItsPiecesWithTheUnknownsThatMeetItsAims) {
  // 40 records bending by `turn` and then the rest of 30 degrees, at the speed that reaches the aim: the fit finds
  // both, so the track ends the bends on the point and facing 90 + 30.
  const auto records = built(track_with(
      "  {piece = \"fit\", unknowns = [{name = \"speed\", guess = 5}, {name = \"turn\", guess = 10}], pieces = [\n"
      "    {piece = \"speed\", to = \"speed\", abrupt = true},\n"
      "    {piece = \"eased_bend\", by = \"turn\", records = 20, centre = 10, width = 8, ramp = 4},\n"
      "    {piece = \"eased_bend\", by = \"30 - turn\", records = 20, centre = 10, width = 8, ramp = 4},\n"
      "    {piece = \"aim\", x = 180, y = 240},\n"
      "  ]},",
      "  {piece = \"pin\", record = 61, x = 180, y = 240, rotation = 120},"));
  // A missed pin fails the build, so success here also shows that record 61 (21 + 20 + 20) is on
  // the aim with rotation 120. The assertion ends the test on failure, before `records` is read
  // below.
  ASSERT_TRUE(records) << records.error().to_string();
  // 21 records up to the end of the lead-in, 40 of bends and 21 of the lead-out.
  EXPECT_EQ(records->size(), 82u);
}

TEST(Pieces, APieceThatCannotBeLaidIsSaidAtItsPlace) {
  struct Case {
    const char* what;
    std::string list;
    std::string said;  // the whole error, or its beginning where it goes on with the numbers a fit tried
  };
  // About 3700 away from the end of the lead-in, while 4 records at 6 cover about 24. It gives two
  // misses, x and y, so a fit with two unknowns passes the count of goals and fails for the reason
  // its case is about, and a fit with one unknown is told "saw 2".
  const std::string aim_far = "    {piece = \"aim\", x = 2900, y = -1900},\n";
  const Case cases[] = {
      {"a pin missed", track_with("  {piece = \"straight\", records = 20},", "  {piece = \"pin\", record = 30, x = 1, y = 2},"),
       "designs/small/dashes.toml:9:3: small 1030: pin: record 30: pinned (1, 2), got (-26, 300) facing 90"},
      {"a length missed", track_with("  {piece = \"straight\", records = 20},", "  {piece = \"length\", records = 70},"),
       "designs/small/dashes.toml:9:3: small 1030: length: expected 70 records, saw 62"},
      {"a piece after the lead-out", track_with("  {piece = \"straight\", records = 20},", "  {piece = \"straight\", records = 5},"),
       "designs/small/dashes.toml:9:3: small 1030: straight: expected nothing after the lead-out, saw another "
       "piece at record 62"},
      {"a course piece before any record", "  {piece = \"straight\", records = 5},",
       "designs/small/dashes.toml:4:3: small 1030: straight: expected start() first, saw no record"},
      {"a fit out of reach: 4 records at 6 go nowhere near",
       track_with("  {piece = \"fit\", unknowns = [{name = \"turn\", guess = 5}, {name = \"centre\", guess = 2}], pieces = [\n"
                  "    {piece = \"eased_bend\", by = \"turn\", records = 4, centre = \"centre\", width = 2, ramp = 1},\n" +
                  aim_far + "  ]},"),
       "designs/small/dashes.toml:7:3: small 1030: fit after record 21: expected its goals in reach, missed them by "},
      {"an unknown no field names",
       track_with("  {piece = \"fit\", unknowns = [{name = \"speed\", guess = 5}, {name = \"turn\", guess = 10}], pieces = [\n"
                  "    {piece = \"speed\", to = \"speed\", abrupt = true},\n"
                  "    {piece = \"bend\", by = 4, records = 4},\n" +
                  aim_far + "  ]},"),
       "designs/small/dashes.toml:7:3: small 1030: fit.unknowns: turn is named by none of its pieces"},
      {"a field naming no unknown of its fit",
       track_with("  {piece = \"fit\", unknowns = [{name = \"speed\", guess = 5}, {name = \"turn\", guess = 10}], pieces = [\n"
                  "    {piece = \"speed\", to = \"speed\", abrupt = true},\n"
                  "    {piece = \"bend\", by = \"tur\", records = 4},\n" +
                  aim_far + "  ]},"),
       "designs/small/dashes.toml:9:27: small 1030: fit.bend.by: expected one of the fit's unknowns speed, turn, saw \"tur\""},
      {"goals that do not match the unknowns",
       track_with("  {piece = \"fit\", unknowns = [{name = \"speed\", guess = 5}], pieces = [\n"
                  "    {piece = \"speed\", to = \"speed\", abrupt = true},\n" +
                  aim_far + "  ]},"),
       "designs/small/dashes.toml:7:3: small 1030: fit: expected goals that give as many misses as its 1 unknowns (an aim "
       "gives each of its x, y and heading), saw 2"},
      {"an aim of no goal",
       track_with("  {piece = \"fit\", unknowns = [{name = \"speed\", guess = 5}], pieces = [\n"
                  "    {piece = \"speed\", to = \"speed\", abrupt = true},\n"
                  "    {piece = \"aim\"},\n  ]},"),
       "designs/small/dashes.toml:7:3: small 1030: fit: expected goals that give as many misses as its 1 unknowns (an aim "
       "gives each of its x, y and heading), saw 0"},
      {"a run of steps before any record", "  {piece = \"steps\", dx = 0, dy = 3, records = 4, rotation = 2},",
       "designs/small/dashes.toml:4:3: small 1030: steps: expected start() first, saw no record"},
      {"an unknown twice",
       track_with("  {piece = \"fit\", unknowns = [{name = \"speed\", guess = 5}, {name = \"speed\", guess = 6}], pieces = [\n"
                  "    {piece = \"speed\", to = \"speed\", abrupt = true},\n" +
                  aim_far + "  ]},"),
       "designs/small/dashes.toml:7:60: small 1030: fit.unknowns: speed stands twice"},
      {"a piece of a fit that cannot be laid",
       track_with("  {piece = \"fit\", unknowns = [{name = \"speed\", guess = 5}, {name = \"turn\", guess = 10}], pieces = [\n"
                  "    {piece = \"speed\", to = \"speed\", abrupt = true},\n"
                  "    {piece = \"eased_bend\", by = \"turn\", records = 4, centre = 2, width = 2, ramp = 1, from = 3, to = 2},\n" +
                  aim_far + "  ]},"),
       "designs/small/dashes.toml:9:5: small 1030: fit.eased_bend: expected 0 <= from < to <= records, saw from 3, to 2 "
       "of 4"},
      {"an aim outside a fit", track_with("  {piece = \"aim\", x = 1, y = 2},"),
       "designs/small/dashes.toml:7:3: small 1030: aim: expected it among a fit's pieces, saw it on its own"},
      {"a slow stretch with no way out",
       "  {piece = \"start\", x = -200, y = 300, rotation = 90},\n"
       "  {piece = \"lead_in\", dx = 10, dy = 0, steps = 20},\n"
       "  {piece = \"fast_part\", to = 40, paces = [{from = 22, speed = 10}]},\n"
       "  {piece = \"slow_and_out\", sense = \"clockwise\", out_speed = 10, out_turn = 0, total = 60},",
       "designs/small/dashes.toml:7:3: small 1030: slow_and_out: no slow stretch gives 60 records with a lead-out ending 200 "
       "to 400 beyond"},
      {"a finish the track cannot meet",
       track_with("  {piece = \"straight\", records = 20},", "  {piece = \"longest_step\", first = 1, last = 3},"),
       "designs/small/dashes.toml:9:3: small 1030: longest_step: expected a course record that a unit's move gives a "
       "step of 13.6, saw none"},
  };
  for (const Case& c : cases) {
    // Adds the case's description to any failure in this pass of the loop, as all cases share the
    // same assertions.
    SCOPED_TRACE(c.what);
    const auto records = built(c.list);
    // Ends the whole test if a track is built after all, because there would be no error to read
    // below.
    ASSERT_FALSE(records);
    // Compares only as much of the message as `said` holds, which the fit out of reach needs. A
    // message shorter than `said` is left whole by `substr` and so does not match.
    EXPECT_EQ(records.error().to_string().substr(0, c.said.size()), c.said);
  }
}

// The reader says what is wrong with the fields the dashes' pieces hold: lists of whole numbers, lists of tables of
// one kind, names and the fields that name an unknown.
TEST(Pieces, SaysWhatIsWrongWithAPiecesFields) {
  // These rows fail while being read, before any piece is laid, so they need no start or lead-in
  // and no `Design` is made.
  struct Case {
    const char* what;
    std::string list;
    std::string said;
  };
  const Case cases[] = {
      {"a piece without a field it needs", "  {piece = \"eased_bend\", by = 4, records = 4, centre = 2, width = 2},",
       "designs/small/dashes.toml:4:3: small 1030: eased_bend.ramp: missing"},
      {"a text for a number", "  {piece = \"stair\", speed = \"fast\", records = 4},",
       "designs/small/dashes.toml:4:29: small 1030: stair.speed: expected a number, saw a text"},
      {"a record list with a decimal", "  {piece = \"half_steps_at\", records = [30, 38.5]},",
       "designs/small/dashes.toml:4:44: small 1030: half_steps_at.records: expected whole numbers [n, ...], saw a number"},
      {"a record list out of range", "  {piece = \"half_steps_at\", records = [0]},",
       "designs/small/dashes.toml:4:40: small 1030: half_steps_at.records: expected 1 to 10000 records, saw 0"},
      {"a pace without its speed", "  {piece = \"fast_part\", to = 40, paces = [{from = 22}]},",
       "designs/small/dashes.toml:4:43: small 1030: fast_part.pace.speed: missing"},
      {"a turn with a field of its own", "  {piece = \"fast_part\", to = 40, paces = [{from = 22, speed = 9}], turns = [{first = 22, last = 30, by = 4, ramp = 2}]},",
       "designs/small/dashes.toml:4:109: small 1030: fast_part.turn.ramp: unknown field; the fields are piece, "
       "fast_part.turn.first, fast_part.turn.last, fast_part.turn.by"},
      {"an unknown named outside a fit", "  {piece = \"bend\", by = \"turn\", records = 4},",
       "designs/small/dashes.toml:4:25: small 1030: bend.by: expected a number, saw a text"},
      {"an unknown in a whole field",
       "  {piece = \"fit\", unknowns = [{name = \"n\", guess = 5}], pieces = [{piece = \"straight\", records = \"n\"}]},",
       "designs/small/dashes.toml:4:98: small 1030: fit.straight.records: expected a whole number, saw a text"},
      {"an unknown's reference that is no name",
       "  {piece = \"fit\", unknowns = [{name = \"n\", guess = 5}], pieces = [{piece = \"speed\", to = \"2 + n\"}]},",
       "designs/small/dashes.toml:4:90: small 1030: fit.speed.to: expected a number, the name of an unknown or \"N - name\", "
       "saw \"2 + n\""},
      {"an unknown's name that is no name", "  {piece = \"fit\", unknowns = [{name = \"Speed\", guess = 5}], pieces = []},",
       "designs/small/dashes.toml:4:39: small 1030: fit.unknown.name: expected a name of lower-case letters, digits and _, "
       "saw \"Speed\""},
      {"a guess out of range", "  {piece = \"fit\", unknowns = [{name = \"n\", guess = 20000}], pieces = []},",
       "designs/small/dashes.toml:4:52: small 1030: fit.unknown.guess: expected -10000 to 10000, saw 20000"},
      {"a sense that is no word", "  {piece = \"slow_and_out\", sense = \"up\", out_speed = 10, out_turn = 0, total = 60},",
       "designs/small/dashes.toml:4:36: small 1030: slow_and_out.sense: expected clockwise or counter_clockwise, saw \"up\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Parsing hands back the rows even when one is faulty; the fault comes out when that row is
    // asked for by its id.
    const DataRows rows = rows_of(c.list);
    ASSERT_FALSE(rows.row(1030));
    // The whole message has to match here, unlike in the test above, since none of these goes on
    // with numbers a fit tried.
    EXPECT_EQ(rows.row(1030).error().to_string(), c.said);
  }
}

}  // namespace
}  // namespace reef::authoring
