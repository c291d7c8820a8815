// The row editor on a copy of the tree: a row as a form, a change tried out in memory with nothing written, a save
// that changes the row's bytes alone and regenerates the module, and an undo that puts the file back byte for byte.
#include "authoring/row_editor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "authoring/writer.hpp"

namespace reef::authoring {
namespace {

namespace fs = std::filesystem;

// Stands both as the path under the root and as the exact text the editor gives for the file.
constexpr std::string_view kSchool = "designs/small/school.toml";

// Read in binary mode, so that offsets and comparisons are of the file's own bytes, with no line
// ending translated.
std::string text_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Beside the file, then renamed over it, as the tool writes.
Status write_whole(const fs::path& file, std::string_view bytes) {
  // The same directory as the file, so the rename need not cross filesystems, which it cannot do.
  const fs::path beside = file.string() + ".new";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes it; a
  // named one could still hold unwritten bytes at the rename below.
  std::ofstream(beside, std::ios::binary) << bytes;
  std::error_code ec;
  // The overload with an error code gives a failed rename back as a value for the Status, where
  // the other would throw through the editor.
  fs::rename(beside, file, ec);
  if (ec) return Error{ErrorKind::io, "", {}, ec.message(), file.string()};
  return {};
}

FieldValue num(double v) { return {.kind = FieldValue::Kind::number, .number = v}; }

// A copy of the designs and the track modules of the source tree, which the tests change.
class RowEditorTest : public testing::Test {
 protected:
  // Runs before each test on a fixture of its own; the random number in the name keeps tests run
  // side by side in separate trees.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("reef_row_editor_" + std::to_string(std::random_device{}()));
    // Copying a directory creates the target but not its missing parents, so the chain down to
    // config is made first; root_ is made with it, for the designs.
    fs::create_directories(root_ / "res/GameReefHuntRes/config");
    fs::copy(fs::path(REEF_SOURCE_DIR) / "designs", root_ / "designs", fs::copy_options::recursive);
    fs::copy(fs::path(REEF_SOURCE_DIR) / "res/GameReefHuntRes/config/track",
             root_ / "res/GameReefHuntRes/config/track", fs::copy_options::recursive);
  }
  // Called even after a failed ASSERT, which returns from the test body alone, so a failing test's
  // tree is removed too.
  void TearDown() override { fs::remove_all(root_); }

  fs::path module_of(std::int32_t id) const { return track_file(root_, SizeClass::small, id); }

  fs::path root_;
};

TEST_F(RowEditorTest, GivesTheRowAndItsFields) {
  RowEditor editor(root_, write_whole);
  const FieldResult<DesignRow> row = editor.row(SizeClass::small, 11103);
  ASSERT_TRUE(row) << row.error().error.to_string();
  EXPECT_EQ(row->file, kSchool);
  EXPECT_EQ(row->text, "{id = 11103, x = 602, y = 943, about = 440, straight = 65, total = 440, avoid_up = true}");
  // The span counts bytes of the whole file, so cutting the raw file at its start must give the
  // row's text again; an offset counted in characters would miss after an "é".
  EXPECT_EQ(text_of(root_ / kSchool).substr(row->row.span.begin, row->text.size()), row->text);
  const auto straight = std::find_if(row->row.fields.begin(), row->row.fields.end(),
                                     [](const RowField& f) { return f.path == "straight"; });
  // An ASSERT, since the lines below go through the iterator.
  ASSERT_NE(straight, row->row.fields.end());
  EXPECT_EQ(straight->value.number, 65);
  EXPECT_EQ(straight->spec->unit, "records");
  EXPECT_EQ(straight->spec->hi, 1000);

  const FieldResult<DesignRow> none = editor.row(SizeClass::small, 99999);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().error.message, "small 99999: expected a design, saw none");
}

TEST_F(RowEditorTest, AppliesInMemoryWritingNothing) {
  RowEditor editor(root_, write_whole);
  const std::string design = text_of(root_ / kSchool);
  const std::string module = text_of(module_of(11103));
  const FieldResult<AppliedRow> applied = editor.apply(SizeClass::small, 11103, {{"total", num(520)}});
  ASSERT_TRUE(applied) << applied.error().error.to_string();
  EXPECT_EQ(applied->records.size(), 520u);
  EXPECT_EQ(applied->change.before.records, 440);
  EXPECT_EQ(applied->change.after.records, 520);
  EXPECT_GT(applied->change.first_moved, 93);  // the opening is the lead's
  EXPECT_GT(applied->change.after.length, applied->change.before.length);
  EXPECT_EQ(applied->row.text, "{id = 11103, x = 602, y = 943, about = 440, straight = 65, total = 520, avoid_up = true}");
  // "About 440" no longer holds of 520 records; the rest of what is stated still does.
  const auto broken = std::count_if(applied->notes.facts.begin(), applied->notes.facts.end(),
                                    [](const FactOutcome& f) { return !f.held; });
  EXPECT_EQ(broken, 1);
  EXPECT_GT(applied->notes.facts.size(), 1u);
  EXPECT_EQ(text_of(root_ / kSchool), design);
  EXPECT_EQ(text_of(module_of(11103)), module);

  // What was tried out is not kept: the track as saved lays as before.
  const FieldResult<AppliedRow> again = editor.apply(SizeClass::small, 11103, {});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->change.first_moved, 0);
  EXPECT_EQ(again->records.size(), 440u);
}

TEST_F(RowEditorTest, SaysTheReadersErrorAtTheField) {
  RowEditor editor(root_, write_whole);
  struct Case {
    FieldChanges changes;
    std::string field, error;
  };
  // The columns are those of the value in a row that opens at column 3: "{id = 11103, " takes 13
  // characters and "x = " takes 4, so x's value is at 3 + 13 + 4 = 20. Each case changes one
  // field, so nothing before its value shifts.
  const Case cases[] = {
      {{{"straight", num(-1)}},
       "straight",
       "designs/small/school.toml:14:58: small 11103: straight: expected 0 to 1000 records, saw -1"},
      {{{"x", num(2.5)}}, "x", "designs/small/school.toml:14:20: small 11103: x: expected a whole number, saw a number"},
      {{{"avoid_up", num(1)}}, "avoid_up",
       "designs/small/school.toml:14:86: small 11103: avoid_up: expected true or false, saw a whole number"},
  };
  for (const Case& c : cases) {
    const FieldResult<AppliedRow> applied = editor.apply(SizeClass::small, 11103, c.changes);
    ASSERT_FALSE(applied) << c.error;
    EXPECT_EQ(applied.error().field, c.field);
    EXPECT_EQ(applied.error().error.to_string(), c.error);
  }
}

TEST_F(RowEditorTest, ARowTheFamilyCannotLayIsNotSaved) {
  RowEditor editor(root_, write_whole);
  const std::string design = text_of(root_ / kSchool);
  // The value itself reads well and the refusal comes from laying the row, so the error is at the
  // row's opening brace, 14:3, where no field starts.
  const FieldResult<AppliedRow> applied = editor.apply(SizeClass::small, 11103, {{"total", num(100)}});
  ASSERT_FALSE(applied);
  EXPECT_EQ(applied.error().field, "");  // the row's, not one field's
  EXPECT_EQ(applied.error().error.to_string(),
            "designs/small/school.toml:14:3: small 11103: fill: expected at least 396 records for an exit from record "
            "158, saw 100 asked for");
  // The same change through save shows that the refusal comes before the write: the file keeps its
  // bytes and the undo stack stays empty.
  const FieldResult<SavedRow> saved = editor.save(SizeClass::small, 11103, {{"total", num(100)}});
  ASSERT_FALSE(saved);
  EXPECT_EQ(text_of(root_ / kSchool), design);
  EXPECT_EQ(editor.undo_depth(), 0u);
}

TEST_F(RowEditorTest, SavesTheRowAloneAndUndoesByteForByte) {
  RowEditor editor(root_, write_whole);
  const std::string design = text_of(root_ / kSchool);
  const std::string module = text_of(module_of(11103));
  // Taken before the save, since the begin and the tail below are measured in the old bytes.
  const FieldResult<DesignRow> row = editor.row(SizeClass::small, 11103);
  ASSERT_TRUE(row);

  const FieldResult<SavedRow> saved = editor.save(SizeClass::small, 11103, {{"total", num(452)}, {"straight", num(70)}});
  ASSERT_TRUE(saved) << saved.error().error.to_string();
  EXPECT_EQ(saved->undo_depth, 1u);
  EXPECT_TRUE(saved->problems.empty());
  EXPECT_EQ(saved->modules, std::vector<std::string>{"res/GameReefHuntRes/config/track/small/11103.cfg"});
  const std::string after = text_of(root_ / kSchool);
  const std::size_t begin = row->row.span.begin;
  // Counted from the end of the file, so the comparison holds whatever the new row's length; here
  // 65 to 70 and 440 to 452 happen to keep it.
  const std::size_t tail = design.size() - row->row.span.end;
  EXPECT_EQ(after.substr(0, begin), design.substr(0, begin));
  EXPECT_EQ(after.substr(after.size() - tail), design.substr(design.size() - tail));
  EXPECT_EQ(after.substr(begin, after.size() - tail - begin),
            "{id = 11103, x = 602, y = 943, about = 440, straight = 70, total = 452, avoid_up = true}");
  const std::string regenerated = text_of(module_of(11103));
  EXPECT_EQ(std::count(regenerated.begin(), regenerated.end(), '\n'), 452 + 4);  // its records and 4 lines

  const FieldResult<SavedRow> undone = editor.undo();
  ASSERT_TRUE(undone) << undone.error().error.to_string();
  EXPECT_EQ(undone->undo_depth, 0u);
  EXPECT_EQ(text_of(root_ / kSchool), design);
  EXPECT_EQ(text_of(module_of(11103)), module);
  const FieldResult<SavedRow> nothing = editor.undo();
  ASSERT_FALSE(nothing);
  EXPECT_EQ(nothing.error().error.message, "nothing saved to undo");
}

TEST_F(RowEditorTest, UndoLeavesAFileChangedOnDiskSinceTheSave) {
  RowEditor editor(root_, write_whole);
  ASSERT_TRUE(editor.save(SizeClass::small, 11103, {{"straight", num(70)}}));
  // The note is a TOML comment outside the row, so the file still reads and the row is the same;
  // undo must refuse all the same, as the old bytes would drop the note.
  const std::string edited = text_of(root_ / kSchool) + "# a designer's note\n";
  std::ofstream(root_ / kSchool, std::ios::binary) << edited;
  const FieldResult<SavedRow> undone = editor.undo();
  ASSERT_FALSE(undone);
  EXPECT_EQ(undone.error().error.to_string(),
            "designs/small/school.toml: changed on disk since the last save: not undone, so that the change is not lost");
  EXPECT_EQ(text_of(root_ / kSchool), edited);
  // A refused undo does not use up the save.
  EXPECT_EQ(editor.undo_depth(), 1u);
}

}  // namespace
}  // namespace reef::authoring
