// A row's text: each field found where it is written, and a change written into the row alone, every other byte of
// the file (comments, other rows, spacing) as it was.
#include "authoring/row_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace reef::authoring {
namespace {

constexpr std::string_view kSenses[] = {"clockwise", "counter-clockwise"};
constexpr FieldSpec kTurn[] = {number("by", -360, 360, "degrees"), whole("records", 1, 1000, "records")};
constexpr PieceSpec kKinds[] = {{"bend", kTurn}};
// A field wrapped in optional may be missing from a row and then reads as the default beside it;
// that default may lie outside the field's range, as 0 does for mirror.of, which starts at 1. A
// dot in a name reaches into a nested table, so mirror.of is written as mirror = {of = 1}.
constexpr FieldSpec kFields[] = {
    whole("x", -504, 1664, "units"),
    optional(whole("seed", 1, 100), 7),
    word("sense", kSenses),
    optional(flag("fast"), 0),
    optional(whole("mirror.of", 1, 99999), 0),
    optional(whole("mirror.axis", 0, 1136), 0),
    optional(point("exit", -504, 1664), 0),
    optional(piece_list("pieces", kKinds), 0),
};

// Inline rows, one a line, and a row under a [[rows]] line of its own; a comment with a character of two bytes
// before each, so that columns and bytes differ.
constexpr std::string_view kFile =
    "# é: the rows\n"
    "rows = [\n"
    "  {id = 1, x = 5, sense = \"clockwise\"},  # é\n"
    "  {id = 2, x = -7, sense = \"counter-clockwise\", mirror = {of = 1}, exit = [3, 4]},\n"
    "]\n";
// Row 3 has another row after it and row 4 ends the file, so the cases below can add a line before
// a blank line as well as at the very end.
constexpr std::string_view kTables =
    "# é\n"
    "[[rows]]\n"
    "id = 3\n"
    "x = 10  # its start\n"
    "sense = \"clockwise\"\n"
    "pieces = [\n"
    "  {piece = \"bend\", by = 6, records = 40},\n"
    "]\n"
    "\n"
    "[[rows]]\n"
    "id = 4\n"
    "x = 11\n"
    "sense = \"clockwise\"  # the last\n";

FieldValue num(double v) { return {.kind = FieldValue::Kind::number, .number = v}; }

TEST(RowText, FindsTheRowAndEachFieldWhereItIsWritten) {
  const Result<RowText> row = locate_row(kFile, "f.toml", "rows", kFields, 2);
  ASSERT_TRUE(row) << row.error().to_string();
  // The span is half-open and counted in bytes. It holds the row's braces but not the comma that
  // follows them.
  EXPECT_EQ(kFile.substr(row->span.begin, row->span.end - row->span.begin),
            "{id = 2, x = -7, sense = \"counter-clockwise\", mirror = {of = 1}, exit = [3, 4]}");
  // Line and column count from 1: the row stands on the fourth line, after two spaces.
  EXPECT_EQ(row->span.at, (SourcePos{4, 3}));
  const auto field = [&](std::string_view path) -> const RowField& {
    for (const RowField& f : row->fields)
      if (f.path == path) return f;
    // ADD_FAILURE does not leave the lambda, which still has to return a reference, so the first
    // field stands in and the test runs on.
    ADD_FAILURE() << "no field " << path;
    return row->fields.front();
  };
  // A field's span covers its value alone, without the key or the equals sign.
  EXPECT_EQ(kFile.substr(field("x").span.begin, field("x").span.end - field("x").span.begin), "-7");
  EXPECT_EQ(field("x").value.number, -7);
  EXPECT_EQ(field("sense").value.word, "counter-clockwise");
  // A field the row leaves out is still listed, marked as not present.
  EXPECT_FALSE(field("seed").present);
  EXPECT_EQ(field("seed").value.number, 7);  // the family's default
  EXPECT_EQ(field("mirror.of").value.number, 1);
  // A single point is held as a list of one. The ASSERT ends the test before the index below could
  // reach into an empty list.
  ASSERT_EQ(field("exit").value.points.size(), 1u);
  EXPECT_EQ(field("exit").value.points[0].y, 4);

  const Result<RowText> pieces = locate_row(kTables, "f.toml", "rows", kFields, 3);
  ASSERT_TRUE(pieces);
  const std::string_view text = kTables.substr(pieces->span.begin, pieces->span.end - pieces->span.begin);
  // A row under a header line of its own starts at that header and ends with its last value, so
  // the blank line after it lies outside the span.
  EXPECT_EQ(text.substr(0, 8), "[[rows]]");
  EXPECT_EQ(text.substr(text.size() - 6), "40},\n]");
  // A field inside a piece is named by the piece's place in the list, counted from 0, and carries
  // the piece's kind.
  const auto by = std::find_if(pieces->fields.begin(), pieces->fields.end(),
                               [](const RowField& f) { return f.path == "pieces[0].by"; });
  ASSERT_NE(by, pieces->fields.end());
  EXPECT_EQ(by->piece, "bend");
  EXPECT_EQ(by->value.number, 6);
}

TEST(RowText, ChangesOnlyTheValuesChanged) {
  struct Case {
    std::string_view name;
    std::string_view text;
    std::int32_t id;
    FieldChanges changes;
    // The first match of `from` in the file is the one replaced below, so it needs enough of the
    // text around it to hit the intended row first.
    std::string_view from, to;  // the one stretch of text that changes
  };
  // Added fields come out sorted by name, not in the order asked for or the order of kFields: seed
  // and fast are written as fast, seed, and mirror.of and mirror.axis as axis, of. Two fields of a
  // missing table share one new table, while a field of a table already there joins it inside its
  // braces.
  const Case cases[] = {
      {"a value written", kFile, 1, {{"x", num(-12)}}, "x = 5,", "x = -12,"},
      {"a word", kFile, 2, {{"sense", {.kind = FieldValue::Kind::word, .word = "clockwise"}}},
       "\"counter-clockwise\", mirror", "\"clockwise\", mirror"},
      {"a field left out", kFile, 1, {{"seed", num(9)}, {"fast", {.kind = FieldValue::Kind::flag, .flag = true}}},
       "\"clockwise\"},  #", "\"clockwise\", fast = true, seed = 9},  #"},
      {"into a table that stands", kFile, 2, {{"mirror.axis", num(568)}}, "{of = 1}", "{of = 1, axis = 568}"},
      {"a table left out", kFile, 1, {{"mirror.of", num(2)}, {"mirror.axis", num(568)}},
       "\"clockwise\"},", "\"clockwise\", mirror = {axis = 568, of = 2}},"},
      {"a point", kFile, 2, {{"exit", {.kind = FieldValue::Kind::points, .points = {{1300, -2.5}}}}},
       "[3, 4]", "[1300, -2.5]"},
      {"a piece's field", kTables, 3, {{"pieces[0].by", num(-7.25)}}, "by = 6,", "by = -7.25,"},
      {"under its own line", kTables, 3, {{"seed", num(3)}}, "]\n\n[[rows]]", "]\nseed = 3\n\n[[rows]]"},
      {"after a comment", kTables, 4, {{"seed", num(3)}}, "# the last\n", "# the last\nseed = 3\n"},
  };
  for (const Case& c : cases) {
    const FieldResult<std::string> changed = with_changes(c.text, "f.toml", "rows", kFields, c.id, c.changes);
    ASSERT_TRUE(changed) << c.name << ": " << changed.error().error.to_string();
    // The expected text is the whole file with one replacement made, so a byte changed anywhere
    // else fails the comparison too.
    std::string expected(c.text);
    const std::size_t at = expected.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.name;
    expected.replace(at, c.from.size(), c.to);
    EXPECT_EQ(*changed, expected) << c.name;
  }
}

TEST(RowText, RefusesWhatNoFieldOfTheRowTakes) {
  const FieldResult<std::string> unknown = with_changes(kFile, "f.toml", "rows", kFields, 1, {{"speed", num(2)}});
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().field, "speed");
  EXPECT_EQ(unknown.error().error.to_string(), "f.toml:3:3: speed: expected a field of the row, saw none of that name");
  // Row 3 has a single piece, so index 1 is past the end of its list.
  const FieldResult<std::string> piece = with_changes(kTables, "f.toml", "rows", kFields, 3, {{"pieces[1].by", num(2)}});
  ASSERT_FALSE(piece);
  EXPECT_EQ(piece.error().field, "pieces[1].by");
  const FieldResult<std::string> no_row = with_changes(kFile, "f.toml", "rows", kFields, 9, {{"x", num(2)}});
  ASSERT_FALSE(no_row);
  // With no row to point at, the message names the file without a line or column.
  EXPECT_EQ(no_row.error().error.to_string(), "f.toml: rows: expected a row with id = 9, saw none");
  // The array is never closed, so the text does not parse, and that is an error even when no
  // change is asked for.
  const FieldResult<std::string> not_toml = with_changes("rows = [", "f.toml", "rows", kFields, 1, {});
  ASSERT_FALSE(not_toml);
  EXPECT_EQ(not_toml.error().error.file, "f.toml");
  EXPECT_EQ(not_toml.error().error.pos.line, 1u);
}

}  // namespace
}  // namespace reef::authoring
