// What the short crossings' facts read from a row of pieces: the record the fish comes into the field at and the
// one it leaves it after, chosen among the records the row states, and the last record; a row that lacks what the
// facts read is said at the row, never read as zeros.
#include "authoring/facts/big/short_crossings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "authoring/design_data.hpp"

namespace reef::authoring {
namespace {

// The short crossings' file under a fresh root of its own, holding `pieces` as the row of big 7; the reading of
// that row. The root is the source tree's again afterwards; tests run side by side, each in a process of its own.
Result<big_facts::ShortCrossing> read(const std::string& pieces) {
  static int roots = 0;
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("reef_short_crossing_" + std::to_string(::getpid()) + "_" + std::to_string(++roots));
  std::filesystem::create_directories(root / "designs/big");
  std::ofstream(root / big_rows::kShortCrossingsFile) << "[[tracks]]\nid = 7\npieces = [\n" << pieces << "]\n";
  set_design_root(root);
  Result<big_facts::ShortCrossing> c = big_facts::short_crossing(7);
  set_design_root(REEF_SOURCE_DIR);
  std::filesystem::remove_all(root);
  return c;
}

const std::string kOpening =
    "  {piece = \"start\", x = 380, y = -168, rotation = 51},\n"
    "  {piece = \"lead_in\", dx = 5, dy = 4, steps = 35},\n";

TEST(ShortCrossingRow, ComesInAndLeavesAtTheRecordsItStates) {
  const auto c = read(kOpening +
                      "  {piece = \"line_to\", record = 161, x = 1136, y = 447},\n"
                      "  {piece = \"pin\", record = 36, x = 555, y = -28},\n"
                      "  {piece = \"line_to\", record = 44, x = 592, y = 1},\n"
                      "  {piece = \"faces\", record = 100, rotation = 51},\n"
                      "  {piece = \"line_to\", record = 165, x = 1155, y = 462},\n"
                      "  {piece = \"lead_out\", dx = 5, dy = 4, steps = 34},\n"
                      "  {piece = \"pin\", record = 200, x = 1325, y = 598, rotation = 51},\n"
                      "  {piece = \"length\", records = 200},\n");
  ASSERT_TRUE(c) << c.error().to_string();
  EXPECT_EQ(c->lead_in_end.record, 36);
  EXPECT_EQ(c->lead_in_end.x, 555);
  // In record order, whatever order the pieces state them in; a facing alone places nothing.
  EXPECT_EQ(c->enters.record, 44);
  EXPECT_EQ(c->leaves.record, 161);
  EXPECT_EQ(c->stated.size(), 6u);
  EXPECT_EQ(c->last_x, 1325);
  EXPECT_EQ(c->lead_out_rotation, 51);
  EXPECT_FALSE(c->split);
}

TEST(ShortCrossingRow, ARowLackingWhatTheFactsReadIsSaidAtTheRow) {
  struct Case {
    const char* what;
    std::string pieces;
    std::string said;
  };
  const std::string inside = "  {piece = \"pin\", record = 44, x = 592, y = 1},\n";
  const std::string out = "  {piece = \"lead_out\", dx = 5, dy = 4, steps = 34},\n";
  const std::string length = "  {piece = \"length\", records = 200},\n";
  const Case cases[] = {
      {"no lead-out", kOpening + inside + length,
       "designs/big/short_crossings.toml:1:1: big 7: pieces: expected a lead_out and a length"},
      {"no pin on the last record", kOpening + inside + out + length,
       "designs/big/short_crossings.toml:1:1: big 7: pieces: expected a pin on record 200 with its rotation"},
      {"the last record pinned without its facing",
       kOpening + inside + out + "  {piece = \"pin\", record = 200, x = 1325, y = 598},\n" + length,
       "designs/big/short_crossings.toml:1:1: big 7: pieces: expected a pin on record 200 with its rotation"},
      {"nothing stated inside the field",
       kOpening + out + "  {piece = \"pin\", record = 200, x = 1325, y = 598, rotation = 51},\n" + length,
       "designs/big/short_crossings.toml:1:1: big 7: pieces: expected a pin or a line_to inside the field"},
      {"no lead-in", "  {piece = \"start\", x = 380, y = -168, rotation = 51},\n" + inside + out + length,
       "designs/big/short_crossings.toml:1:1: big 7: pieces: expected a start and a lead_in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto row = read(c.pieces);
    ASSERT_FALSE(row);
    EXPECT_EQ(row.error().to_string(), c.said);
  }
}

}  // namespace
}  // namespace reef::authoring
