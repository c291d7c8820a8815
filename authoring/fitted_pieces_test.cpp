// A fitted piece whose goal no course meets, or a piece whose fields cannot go together, fails its track with the
// place of the field that states the goal (or of the piece, where what is missing is a field), never with a crash
// and never with a track laid anyway.
#include "authoring/fitted_pieces.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "authoring/design_data.hpp"
#include "authoring/pieces.hpp"

namespace reef::authoring {
namespace {

// The rows are built in memory; this path only labels them, and the expected errors begin with it.
constexpr std::string_view kFile = "designs/small/cruises_pieces.toml";

// The error of laying `piece` after an opening that ends on record 53 at (481, -35) facing up, at 4, or nothing.
std::string laid_after_opening(const std::string& piece) {
  const FieldSpec fields[] = {pieces::field()};
  const DataRows rows = parse_rows("[[cruises]]\nid = 2003\npieces = [\n"
                                   "  {piece = \"start\", x = 481, y = -243, rotation = 360}, "
                                   "{piece = \"lead_in\", dx = 0, dy = 4, steps = 52}, {piece = \"speed\", to = 4},\n" +
                                       piece + "\n]\n",
                                   kFile, SizeClass::small, {}, "cruises", fields);
  const Result<DataRow> row = rows.row(2003);
  // The prefix keeps a row that fails to parse apart from a piece that fails to be laid.
  if (!row) return "unread: " + row.error().to_string();
  Design design(SizeClass::small, 2003);
  pieces::lay_pieces(design, row->pieces("pieces"), kFile);
  const auto built = design.build();
  // A track that gets laid gives the empty string, which matches no case below, so laying one
  // anyway fails the test.
  return built ? std::string() : built.error().to_string();
}

TEST(FittedPieces, AGoalNoCourseMeetsIsSaidAtItsField) {
  struct Case {
    const char* what;
    std::string piece;
    std::string said;
  };
  // A place is the line and column of the field's value: in the first case column 39 is the 638 of
  // x. With a heading missing there is no value to point at, so column 3, the piece's brace,
  // stands in. The corner has 60 - 53 = 7 records for a turn of 26, so its search never starts.
  // The ease takes 9 + 8 records off 100, hence record 83 in its message. The lean covers at most
  // 24 * 4 = 96 units towards a point over 1300 away. The circle needs 180 degrees in 47 records,
  // about 3.8 a record, far above 0.2.
  const Case cases[] = {
      {"a reach facing back the way it came",
       "  {piece = \"reach\", record = 141, x = 638, y = 269, heading = 226, speed = 4},",
       "designs/small/cruises_pieces.toml:5:39: small 2003: reach.x: no turn and arc from record 53 meets (638, 269) "
       "facing 226 on record 141"},
      {"a reach on the next record",
       "  {piece = \"reach\", record = 54, x = 481, y = -31, heading = 0, speed = 4},",
       "designs/small/cruises_pieces.toml:5:30: small 2003: reach.record: expected at least two records after record "
       "53, saw 54"},
      {"a reach that faces nothing", "  {piece = \"reach\", record = 141, x = 638, y = 269, speed = 4},",
       "designs/small/cruises_pieces.toml:5:3: small 2003: reach.heading: expected a heading or a point toward, one "
       "of them"},
      {"a reach that faces a heading and a point",
       "  {piece = \"reach\", record = 141, x = 638, y = 269, heading = 46, toward = [700, 300], speed = 4},",
       "designs/small/cruises_pieces.toml:5:63: small 2003: reach.heading: expected a heading or a point toward, one "
       "of them"},
      {"a corner with no room for its turn",
       "  {piece = \"corner\", record = 60, x = 700, y = 100, heading = 287, speed = 10, turn_records = 26},",
       "designs/small/cruises_pieces.toml:5:39: small 2003: corner.x: no straight, turn of 26 records and arc from "
       "record 53 meets (700, 100) on record 60"},
      {"an ease whose start lies behind",
       "  {piece = \"ease_onto\", record = 100, x = 481, y = -300, heading = 0, speed = 4, by = -30, "
       "turn_records = 9, run = 8},",
       "designs/small/cruises_pieces.toml:5:43: small 2003: ease_onto.x: no turn and arc from record 53 meets (506, "
       "-362) facing 0 on record 83, where the turn onto (481, -300) starts"},
      {"a lean that cannot reach so far", "  {piece = \"lean_to\", by = -84, records = 24, x = 1500, y = 900},",
       "designs/small/cruises_pieces.toml:5:51: small 2003: lean_to.x: no turn by -84 over 24 records, however it "
       "leans, ends on (1500, 900)"},
      {"a circle whose rates miss the bearing",
       "  {piece = \"round_to\", centre = [681, -35], sense = \"clockwise\", record = 100, x = 881, y = -35, "
       "slowest = 0.1, fastest = 0.2},",
       "designs/small/cruises_pieces.toml:5:84: small 2003: round_to.x: no rate from 0.1 to 0.2 degrees a record "
       "reaches (881, -35) on record 100"},
      {"an image whose drift ends before it starts",
       "  {piece = \"image\", of = 10008, records = 373, map = \"mirror_y\", a = 320, drift = {first = 271, last = 104, "
       "dx = -2, dy = -2}},",
       "designs/small/cruises_pieces.toml:5:104: small 2003: image.drift.last: expected a record after drift.first, "
       "271, saw 104"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(laid_after_opening(c.piece), c.said);
  }
}

TEST(FittedPieces, AGoalInReachIsMetExactly) {
  Design design(SizeClass::small, 2003);
  // The same opening as the rows above, laid by direct calls: 1 + 52 records, ending at y = -243 +
  // 52 * 4 = -35.
  design.start(481, -243, 360).lead_in(0, 4, 52).speed(4);
  // An empty result means no miss, so false is success here.
  ASSERT_FALSE(fitted::reach(design, {.record = 141, .x = 638, .y = 269, .heading_deg = 46, .speed = 4}));
  // A design that had already failed also makes `reach` return no miss, so the failure is checked
  // separately.
  ASSERT_FALSE(design.failed());
  EXPECT_EQ(design.record_count(), 141);
  EXPECT_NEAR(design.exact_x(), 638, 1e-6);
  EXPECT_NEAR(design.exact_y(), 269, 1e-6);
  // The remainder drops whole turns, so 406 would count as 46. The tolerance is wider than for the
  // point because `reach` aims 1e-6 of a degree past the stated heading.
  EXPECT_NEAR(std::remainder(design.heading() - 46, 360.0), 0, 1e-5);
}

}  // namespace
}  // namespace reef::authoring
