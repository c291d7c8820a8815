// The facts of a track laid piece by piece read its row: what the row holds is read as it stands, and a row that
// lacks a piece a fact reads leaves only the fact that says so, at the row.
#include "authoring/facts/piece_row.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace reef::authoring {
namespace {

constexpr std::string_view kFile = "designs/small/cruises_pieces.toml";

Result<DataRow> row_of(const std::string& pieces) {
  const FieldSpec fields[] = {pieces::field()};
  return parse_rows("[[cruises]]\nid = 7\npieces = [\n" + pieces + "\n]\n", kFile, SizeClass::small, {}, "cruises",
                    fields)
      .row(7);
}

// What the facts' first fact finds of a track of no records, or "holds".
std::string first_found(const Facts& facts) {
  const auto found = facts.facts().front().check({}, {});
  return found ? *found : "holds";
}

TEST(PieceRow, ReadsWhatTheRowHolds) {
  PieceRow r(row_of("  {piece = \"start\", x = 1, y = 2, rotation = 90}, {piece = \"lead_in\", dx = 6, dy = 0, steps = 20},\n"
                    "  {piece = \"reach\", record = 60, x = 300, y = 2, toward = [400, 2], speed = 6},\n"
                    "  {piece = \"lead_out\", dx = 6, dy = 0, steps = 30}, {piece = \"pin\", record = 91, x = 480, y = 2},\n"
                    "  {piece = \"length\", records = 91},"),
             kFile, SizeClass::small);
  EXPECT_EQ(r.opening().steps, 20);
  EXPECT_EQ(r.goal(0).record, 60);
  EXPECT_DOUBLE_EQ(r.goal(0).heading, 90);  // facing the point it heads for
  EXPECT_EQ(r.lead_out_rotation(), 90);      // none of its own: the last goal's
  EXPECT_EQ(r.pin(r.length()).x, 480);
  EXPECT_EQ(r.pin(91).rotation, -1);
  Facts facts(SizeClass::small, 7);
  facts.length(91);
  EXPECT_EQ(r.said(facts).facts().size(), 1u);
  EXPECT_EQ(r.said(facts).facts().front().says, facts.facts().front().says);
}

// Each stretch leaves out the half step that opens it: a half_step_first's, or a change of speed's that is not
// abrupt; the stretches end where a piece lays records the row does not count.
TEST(PieceRow, ReadsTheStretchesItsPiecesLayAtOneSpeed) {
  PieceRow r(row_of("  {piece = \"start\", x = 1, y = 2, rotation = 90}, {piece = \"lead_in\", dx = 3, dy = 0, steps = 20},\n"
                    "  {piece = \"half_step_first\", speed = 3}, {piece = \"straight\", records = 10},\n"
                    "  {piece = \"speed\", to = 4}, {piece = \"pin\", record = 31, x = 88, y = 2},\n"
                    "  {piece = \"bend\", by = 5, records = 5}, {piece = \"speed\", to = 6, abrupt = true},\n"
                    "  {piece = \"turn_to\", heading = 80, records = 4}, {piece = \"fill\", total = 200, speed = 6},\n"
                    "  {piece = \"straight\", records = 9},"),
             kFile, SizeClass::small);
  const std::vector<PieceRow::Stretch> s = r.stretches();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(std::tuple(s[0].first, s[0].last, s[0].speed), std::tuple(22, 32, 3.0));
  EXPECT_EQ(std::tuple(s[1].first, s[1].last, s[1].speed), std::tuple(33, 37, 4.0));
  EXPECT_EQ(std::tuple(s[2].first, s[2].last, s[2].speed), std::tuple(37, 41, 6.0));

  PieceRow none(row_of("  {piece = \"start\", x = 1, y = 2, rotation = 90}, {piece = \"lead_in\", dx = 3, dy = 0, steps = 20},\n"
                       "  {piece = \"fill\", total = 200, speed = 6},"),
                kFile, SizeClass::small);
  EXPECT_TRUE(none.stretches().empty());
  Facts facts(SizeClass::small, 7);
  facts.length(91);
  EXPECT_EQ(first_found(none.said(facts)),
            "designs/small/cruises_pieces.toml:1:1: small 7: pieces: expected a speed after the lead-in and the records "
            "laid at it");
}

TEST(PieceRow, ARowThatLacksWhatAFactReadsIsTheOneFactThatFails) {
  struct Case {
    const char* what;
    Result<DataRow> row;
    std::string found;
  };
  const Case cases[] = {
      {"no lead-out", row_of("  {piece = \"start\", x = 1, y = 2, rotation = 90}, {piece = \"length\", records = 91},"),
       "designs/small/cruises_pieces.toml:1:1: small 7: pieces: expected a lead_out"},
      {"too few goals",
       row_of("  {piece = \"reach\", record = 60, x = 300, y = 2, heading = 90, speed = 6}, {piece = \"lead_out\", dx = 6, "
              "dy = 0, steps = 30},"),
       "designs/small/cruises_pieces.toml:1:1: small 7: pieces: expected at least 2 goals (a reach, corner or "
       "ease_onto facing a heading)"},
      {"a row that cannot be read", row_of("  {piece = \"reach\", record = 1},"),
       "designs/small/cruises_pieces.toml:4:30: small 7: reach.record: expected 2 to 10000, saw 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PieceRow r(c.row, kFile, SizeClass::small);
    r.nth("lead_out");
    r.goal(1);
    Facts facts(SizeClass::small, 7);
    facts.length(91).record(1, 1, 2, 90);
    const Facts said = r.said(facts);
    ASSERT_EQ(said.facts().size(), 1u);
    EXPECT_EQ(first_found(said), c.found);
  }
}

}  // namespace
}  // namespace reef::authoring
