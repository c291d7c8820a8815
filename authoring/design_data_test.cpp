// The reader of designs that are data: a good file gives its rows; each fault is said with its line and column, and
// a faulty row keeps only its own track from being read.
#include "authoring/design_data.hpp"

#include <gtest/gtest.h>

#include <string>

#include "authoring/designs/small/crossings_school.hpp"
#include "authoring/designs/small/rings.hpp"
#include "authoring/pieces.hpp"

namespace reef::authoring {
namespace {

using Kind = FieldSpec::Kind;

// The order matters: a word field's value is its place in this list, so "counter-clockwise" reads
// as 1. Swapping the two would change the numbers rows give and the wording of the fault for an
// unknown word.
constexpr std::string_view kSenses[] = {"clockwise", "counter-clockwise"};
// Covers whole, number, flag and word fields, required and optional, and a table. The order shows
// in the unknown-field message, which lists the names as they stand here. mirror.of is required
// only in a row that holds a mirror table. x gives no unit, so its range fault ends at the bare
// numbers.
constexpr FieldSpec kFields[] = {
    {"x", Kind::whole, -504, 1664},
    number("speed", 0.5, 13, "units per record"),
    flag("avoid_up"),
    optional(word("sense", kSenses), 0),
    whole("mirror.of", 1, 999999999),
    optional(whole("mirror.axis", -504, 1664), 568),
};
// Positional values: range 1 to 100, not required, 7 when left out.
constexpr FieldSpec kHeader[] = {{"seed", Kind::whole, 1, 100, false, 7}};

// Reads from memory, yet every fault begins with the path given here. The result keeps spans of
// the two field lists, which is why they stand at namespace scope and outlive it.
DataRows parse(const std::string& text) {
  return parse_rows(text, "designs/small/test.toml", SizeClass::small, kHeader, "members", kFields);
}

TEST(DesignData, ReadsEveryRowAndFillsWhatMayBeLeftOut) {
  const DataRows rows = parse(
      "# a comment\n"
      "members = [\n"
      "  {id = 7, x = -10, speed = 2.5},  # the lead\n"
      "  {id = 8, x = 1664, speed = 3, avoid_up = true, sense = \"counter-clockwise\", mirror = {of = 7}},\n"
      "]\n");
  // Covers faults of the file and of its rows, and stops here because the lines below dereference
  // what was read.
  ASSERT_FALSE(rows.first_error()) << rows.first_error()->to_string();
  ASSERT_EQ(rows.rows.size(), 2u);
  // The text has no seed, so this is the value the field takes when left out.
  EXPECT_EQ(rows.header.numbers.at("seed"), 7);
  const Result<DataRow> lead = rows.row(7);
  ASSERT_TRUE(lead);
  EXPECT_EQ(lead->whole("x"), -10);
  EXPECT_EQ(lead->number("speed"), 2.5);
  EXPECT_FALSE(lead->flag("avoid_up"));
  EXPECT_EQ(lead->whole("sense"), 0);
  EXPECT_EQ(lead->whole("mirror.of"), 0);  // no table, none of its fields
  EXPECT_TRUE(rows.row(8)->flag("avoid_up"));
  // Place 1 in kSenses, while row 7 gave no sense and got the stated 0.
  EXPECT_EQ(rows.row(8)->whole("sense"), 1);
  EXPECT_EQ(rows.row(8)->whole("mirror.of"), 7);
  // The table stands but holds only `of`, so the optional axis takes its 568.
  EXPECT_EQ(rows.row(8)->whole("mirror.axis"), 568);
  // A fault of the row as a whole is said where the row stands.
  EXPECT_EQ(rows.fault(*rows.row(8), SizeClass::small, "speed: too slow for its turn").to_string(),
            "designs/small/test.toml:4:3: small 8: speed: too slow for its turn");
  // No row means no position to name, so the message has the file alone, without line or column.
  EXPECT_EQ(rows.row(9).error().to_string(), "designs/small/test.toml: expected a row with id = 9, saw none");
}

TEST(DesignData, SaysWhatIsWrongWhere) {
  struct Case {
    const char* what;
    std::string row;  // the second line of the file
    std::string said;
  };
  // The column tells which part is at fault. An unknown field is said at its key (colour at 30), a
  // wrong value at the value (speed = 20 at 27), and a missing field at the opening brace of the
  // table that lacks it: 3 for the row, 39 for mirror.
  const Case cases[] = {
      {"an unknown field", "  {id = 7, x = 1, speed = 2, colour = 3},",
       "designs/small/test.toml:2:30: small 7: colour: unknown field; the fields are id, x, speed, avoid_up, sense, "
       "mirror.of, mirror.axis"},
      {"an unknown field of a table in the row", "  {id = 7, x = 1, speed = 2, mirror = {of = 3, axe = 1}},",
       "designs/small/test.toml:2:48: small 7: mirror.axe: unknown field; the fields are mirror.of, mirror.axis"},
      {"a required field missing from its table", "  {id = 7, x = 1, speed = 2, mirror = {axis = 1}},",
       "designs/small/test.toml:2:39: small 7: mirror.of: missing"},
      {"a number where a table stands", "  {id = 7, x = 1, speed = 2, mirror = 3},",
       "designs/small/test.toml:2:39: small 7: mirror: expected a table, saw a whole number"},
      {"a word not among the words", "  {id = 7, x = 1, speed = 2, sense = \"sideways\"},",
       "designs/small/test.toml:2:38: small 7: sense: expected clockwise or counter-clockwise, saw \"sideways\""},
      {"a missing field", "  {id = 7, speed = 2},", "designs/small/test.toml:2:3: small 7: x: missing"},
      {"a text for a number", "  {id = 7, x = \"1\", speed = 2},",
       "designs/small/test.toml:2:16: small 7: x: expected a whole number, saw a text"},
      {"a decimal for a whole number", "  {id = 7, x = 1.5, speed = 2},",
       "designs/small/test.toml:2:16: small 7: x: expected a whole number, saw a number"},
      {"a number for a flag", "  {id = 7, x = 1, speed = 2, avoid_up = 1},",
       "designs/small/test.toml:2:41: small 7: avoid_up: expected true or false, saw a whole number"},
      {"a value out of range", "  {id = 7, x = 1, speed = 20},",
       "designs/small/test.toml:2:27: small 7: speed: expected 0.5 to 13 units per record, saw 20"},
      {"a whole number below its range", "  {id = 7, x = -600, speed = 2},",
       "designs/small/test.toml:2:16: small 7: x: expected -504 to 1664, saw -600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DataRows rows = parse("members = [\n" + c.row + "\n  {id = 8, x = 2, speed = 3},\n]\n");
    // The fault must be kept under the row's ID; a file error would fail row 8 too.
    EXPECT_FALSE(rows.file_error);
    const Result<DataRow> bad = rows.row(7);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().to_string(), c.said);
    // The other row reads all the same.
    ASSERT_TRUE(rows.row(8));
    EXPECT_EQ(rows.row(8)->whole("x"), 2);
  }
}

// Points, [x, y], and lists of them: read in order, each coordinate in range, no more than the field holds.
TEST(DesignData, ReadsPointsAndSaysWhatIsWrongWithThem) {
  // At most 2 points in route.through. The rows read keep a span of this array, so it has to
  // outlive them.
  constexpr FieldSpec fields[] = {
      points("route.through", 2, -504, 1664, "units"),
      point("route.exit", -504, 1664, "units"),
  };
  const auto read = [&](const std::string& row) {
    return parse_rows("rows = [\n" + row + "\n]\n", "designs/big/test.toml", SizeClass::big, {}, "rows", fields);
  };
  const DataRows good = read("  {id = 5, route = {through = [[180, 70], [400.5, 230]], exit = [1300, 260]}},");
  const Result<DataRow> row = good.row(5);
  ASSERT_TRUE(row) << row.error().to_string();
  // A view into the values held by `row`, so it must not be taken from a temporary result.
  const std::span<const DataPoint> through = row->points("route.through");
  ASSERT_EQ(through.size(), 2u);
  EXPECT_EQ(through[1].x, 400.5);
  EXPECT_EQ(through[1].y, 230);
  // A single point is kept as a list of one, so the same accessor serves both kinds.
  EXPECT_EQ(row->points("route.exit").front().x, 1300);

  struct Case {
    const char* what;
    std::string row;
    std::string said;
  };
  // A wrong count is said at the outer bracket, column 31, and a malformed point at its own
  // bracket, column 32. A coordinate out of range is also said at the point's bracket: 48 for
  // [2000, 2], not 49 where the number stands.
  const Case cases[] = {
      {"too many points", "  {id = 5, route = {through = [[1, 2], [3, 4], [5, 6]], exit = [1, 2]}},",
       "designs/big/test.toml:2:31: big 5: route.through: expected 1 to 2 points [[x, y], ...], saw 3 of them"},
      {"a point of one number", "  {id = 5, route = {through = [[1]], exit = [1, 2]}},",
       "designs/big/test.toml:2:32: big 5: route.through: expected a point [x, y], saw an array"},
      {"a coordinate out of range", "  {id = 5, route = {through = [[1, 2]], exit = [2000, 2]}},",
       "designs/big/test.toml:2:48: big 5: route.exit: expected -504 to 1664 units, saw 2000"},
      {"a number for a point", "  {id = 5, route = {through = [[1, 2]], exit = 3}},",
       "designs/big/test.toml:2:48: big 5: route.exit: expected a point [x, y], saw a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DataRows rows = read(c.row);
    ASSERT_FALSE(rows.row(5));
    EXPECT_EQ(rows.row(5).error().to_string(), c.said);
  }
}

// A list of pieces: each read against its kind's fields, in order; a fault names the piece's kind and field.
TEST(DesignData, ReadsPiecesAndSaysWhichPieceIsWrong) {
  const FieldSpec fields[] = {pieces::field()};
  const auto read = [&](const std::string& list) {
    return parse_rows("[[rows]]\nid = 1030\npieces = [\n" + list + "\n]\n", "designs/small/dashes.toml",
                      SizeClass::small, {}, "rows", fields);
  };
  const DataRows good = read("  {piece = \"start\", x = 1, y = 2, rotation = 90},\n  {piece = \"bend\", by = -6.5, records = 40},");
  const Result<DataRow> row = good.row(1030);
  ASSERT_TRUE(row) << row.error().to_string();
  const std::span<const DataPiece> list = row->pieces("pieces");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].name, "bend");
  EXPECT_EQ(list[1].values.number("by"), -6.5);
  EXPECT_EQ(list[1].at.line, 5u);
  EXPECT_EQ(pieces::first_of(list, "start")->values.whole("rotation"), 90);

  // Every kind is offered, in the order the kinds stand.
  std::string kinds;
  // Built from the kinds themselves, so that a new kind does not break the expected message.
  for (const PieceSpec& k : pieces::kinds()) kinds += (kinds.empty() ? "" : ", ") + std::string(k.name);
  struct Case {
    const char* what;
    std::string list;
    std::string said;
  };
  // Faults within a piece are named by its kind, as in bend.by, but an unknown kind is said of the
  // list field, at the word itself in column 12.
  const Case cases[] = {
      {"a value out of range", "  {piece = \"bend\", by = 400, records = 40},",
       "designs/small/dashes.toml:4:25: small 1030: bend.by: expected -360 to 360 degrees, saw 400"},
      {"a field of another kind", "  {piece = \"bend\", by = 4, records = 40, speed = 3},",
       "designs/small/dashes.toml:4:42: small 1030: bend.speed: unknown field; the fields are piece, bend.by, "
       "bend.records"},
      {"no such kind", "  {piece = \"loop\", by = 4},",
       "designs/small/dashes.toml:4:12: small 1030: pieces: expected a piece of " + kinds + ", saw \"loop\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DataRows rows = read(c.list);
    ASSERT_FALSE(rows.row(1030));
    EXPECT_EQ(rows.row(1030).error().to_string(), c.said);
  }
}

// These faults cannot be pinned to one row: row errors are kept by ID, which is no use when an ID
// is missing or stands twice.
TEST(DesignData, AFileThatCannotBeReadFailsEveryRow) {
  struct Case {
    const char* what;
    std::string text;
    std::string said;
  };
  // Each text is only the start of the message. For broken TOML just the position is held, leaving
  // the parser's wording free.
  const Case cases[] = {
      {"no TOML", "members = [\n  {id = 7, x = },\n]\n", "designs/small/test.toml:2:16: "},
      {"an ID twice", "members = [\n  {id = 7, x = 1, speed = 2},\n  {id = 7, x = 1, speed = 2},\n]\n",
       "designs/small/test.toml:3:9: small 7: id: stands twice"},
      {"a row without an ID", "members = [\n  {x = 1, speed = 2},\n]\n",
       "designs/small/test.toml:2:3: members: expected a row with an id from 1 to 999999999"},
      {"no rows", "seed = 3\n", "designs/small/test.toml:1:1: members: expected an array of rows"},
      {"a header field out of range", "seed = 300\nmembers = []\n",
       "designs/small/test.toml:1:8: seed: expected 1 to 100, saw 300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DataRows rows = parse(c.text);
    ASSERT_TRUE(rows.file_error);
    // Compares only as many characters as expected; a shorter message still fails.
    EXPECT_EQ(rows.file_error->to_string().substr(0, c.said.size()), c.said);
    // With an ID given twice, even the first, otherwise sound row 7 is refused.
    EXPECT_FALSE(rows.row(7));
  }
}

// The shipped school reads clean, its lead first, one row a member the manifest files under it.
TEST(DesignData, ReadsTheShippedSchool) {
  const Result<std::vector<school::Member>> members = school::members();
  ASSERT_TRUE(members) << members.error().to_string();
  // Guards front() below, which needs at least one member.
  ASSERT_FALSE(members->empty());
  // Ties the lead to the first row, so reordering the members in the file can fail here.
  EXPECT_EQ(school::lead()->id, members->front().id);
}

// The shipped rings read clean, and a mirror names a ring of the file.
TEST(DesignData, ReadsTheShippedRings) {
  const Result<std::vector<rings::Ring>> all = rings::all();
  ASSERT_TRUE(all) << all.error().to_string();
  for (const rings::Ring& r : *all) {
    // 0 means the ring has no mirror table; a given one must name a ring that can be looked up.
    if (r.mirror.of == 0) continue;
    EXPECT_TRUE(rings::ring(r.mirror.of)) << r.id;
  }
}

}  // namespace
}  // namespace reef::authoring
