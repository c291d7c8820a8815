/*
 * Tests the loader's path check, the keeping of modules and globals, the direct reading of rows,
 * and the errors handed back. Most tests use an in-memory store filled by memory_with; two use
 * small stores of their own that count reads or refuse them, and the FilesystemLoader fixture
 * builds a real folder tree. The row tests set flat_rows, which takes the direct way, against
 * tree_rows, which loads the module and flattens its value tree. On one loader flat_rows has to
 * run first, because a module that is already kept is left to its tree.
 */
#include <reef/modules/loader.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace reef {
namespace {

using testing::HasSubstr;

// Takes module paths, not file names: module_file adds the extension, so that the entries match
// what the loader asks the store for.
std::shared_ptr<MemoryReader> memory_with(std::initializer_list<std::pair<std::string, std::string>> files) {
  auto memory = std::make_shared<MemoryReader>();
  for (const auto& [path, text] : files) memory->add(module_file(path), text);
  return memory;
}

// The rows a module's value tree holds, when its handed-back table is a list of records of four integers alone.
std::optional<std::vector<std::int32_t>> tree_rows(ModuleLoader& loader, std::string_view path) {
  const Result<ModuleResult> module = loader.load(path);
  if (!module || !module->returned() || module->returned()->keyed_size() != 0) return std::nullopt;
  // Room for four integers a record: the 300 records of the long track need 1200.
  std::vector<std::int32_t> rows(module->returned()->size() * 4);
  if (!module->returned()->integer_rows(4, rows)) return std::nullopt;
  return rows;
}

// The rows that the direct way reads, or nothing when it leaves the module to the reader. The
// callback hands out the memory once the number of rows to expect at most is known.
std::optional<std::vector<std::int32_t>> flat_rows(ModuleLoader& loader, std::string_view path) {
  std::vector<std::int32_t> rows;
  const std::optional<std::size_t> read = loader.read_rows_of_four(path, [&](std::size_t most) {
    rows.assign(most * 4, 0x5A5A5A5A);  // rows beyond those read show through
    return rows.data();
  });
  if (!read) return std::nullopt;
  // The count given to the callback is an upper bound, so the vector is cut to the rows reported.
  // A row counted but not written would still hold the filler and differ from the tree's.
  rows.resize(*read * 4);
  return rows;
}

TEST(ModuleLoader, ReadsAModuleOfRecordsAloneStraightIntoRowsAsTheValueTreeHoldsThem) {
  // The first number runs from -5000 through -5 to 6063, so the records differ in length and do
  // not line up at a fixed stride. -9999999 has seven digits, the most that a case below reads
  // directly; 12345678 is left to the reader.
  const std::string long_track = [] {
    std::string text = "local TrackSet = \n{\n";
    for (int i = 0; i < 300; ++i) text += "    {" + std::to_string(i * 37 - 5000) + ",-9999999,0," + std::to_string(i) + "},\n";
    return text + "}\nreturn TrackSet\n";
  }();
  struct Case {
    std::string_view what;
    std::string text;
    bool flat;  // read straight into rows; otherwise left to the reader, which reads it or refuses it
  };
  // A false case says nothing about whether the module is valid. A comment or a blank inside a
  // record is fine Lua, while two commas or a reserved name is not; in either case the reader has
  // to decide. The reserved name matters because its layout is otherwise exactly the one read
  // directly.
  const Case cases[] = {
      {"the track layout", "local TrackSet = \n{\n    {-336,47,90,-2},\n    {1,0,-1,2},\n}\nreturn TrackSet\n", true},
      {"many records, the last ones near the end", long_track, true},
      {"one record on one line", "local t={{1,2,3,4}}return t", true},
      {"no comma after the last record", "local t = {\n{1,2,3,4},\n{5,6,7,8}\n}\nreturn t", true},
      {"a comma before a record's brace", "local t = { {1,2,3,4,}, {5,6,7,8} }\nreturn t\n", true},
      {"tabs and line feeds between the parts", "local\tt\n=\n{\t\n{1,2,3,4} }\treturn\nt\n\n", true},
      {"a comment", "-- track\nlocal t = {\n    {1,2,3,4},\n}\nreturn t\n", false},
      {"a comment between records", "local t = {\n    {1,2,3,4}, -- one\n    {5,6,7,8},\n}\nreturn t\n", false},
      {"a tab between records", "local t = {\n    {1,2,3,4},\t{5,6,7,8},\n}\nreturn t\n", false},
      {"a record of three", "local t = {\n    {1,2,3,4},\n    {1,2,3},\n}\nreturn t\n", false},
      {"a record of five", "local t = {\n    {1,2,3,4,5},\n}\nreturn t\n", false},
      {"a keyed field", "local t = {\n    {1,2,3,4},\n    x = 1,\n}\nreturn t\n", false},
      {"a leading zero", "local t = {\n    {1,02,3,4},\n}\nreturn t\n", false},
      {"eight digits", "local t = {\n    {1,12345678,3,4},\n}\nreturn t\n", false},
      {"a blank inside a record", "local t = {\n    {1, 2,3,4},\n}\nreturn t\n", false},
      {"the global form", "TrackSet = {\n    {1,2,3,4},\n}\n", false},
      {"another name returned", "local t = {\n    {1,2,3,4},\n}\nreturn u\n", false},
      {"nothing returned", "local t = {\n    {1,2,3,4},\n}\n", false},
      {"something after the return", "local t = {\n    {1,2,3,4},\n}\nreturn t\nx", false},
      {"a reserved name", "local end = {\n    {1,2,3,4},\n}\nreturn end\n", false},
      {"a carriage return", "local t = {\r\n    {1,2,3,4},\r\n}\r\nreturn t\r\n", false},
      {"a record cut short by the end", "local t = {\n    {1,2,3,4},\n    {1,2", false},
      {"no record", "local t = {\n}\nreturn t\n", false},
      {"a root that is a record", "local t = {1,2,3,4}\nreturn t\n", false},
      {"two commas", "local t = {\n    {1,2,3,4},,\n}\nreturn t\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new loader for each case, so that no module kept by an earlier one sends the path to its
    // tree.
    ModuleLoader loader(memory_with({{"m", c.text}}));
    const auto flat = flat_rows(loader, "m");
    EXPECT_EQ(flat.has_value(), c.flat);
    // Has to stand before the call of tree_rows, which loads the module and so keeps it.
    EXPECT_FALSE(loader.is_loaded("m"));  // nothing is kept
    if (flat) {
      // Compares the optionals themselves, so a tree that is not a list of records of four fails
      // here too.
      EXPECT_EQ(flat, tree_rows(loader, "m"));
    }
  }
}

TEST(ModuleLoader, LeavesRowsToTheReaderWhereALimitOrTheWayOfReadingAsks) {
  // Three records of four fields in 71 bytes; the limits below are chosen against these numbers.
  const std::string text = "local t = {\n    {1,2,3,4},\n    {5,6,7,8},\n    {9,10,11,12},\n}\nreturn t\n";
  struct Case {
    std::string_view what;
    ReaderLimits limits;
  };
  // Starts from the default limits and changes one, so that a case fails for that one reason.
  const auto with = [](auto change) {
    ReaderLimits limits;
    change(limits);
    return limits;
  };
  // Three entries a table would do for the root but not for a record of four; two are too few for
  // the root's three records as well. A depth of 1 leaves no room for records inside the root, 20
  // bytes are fewer than the text's 71, and 0 text bytes are fewer than the one-letter name. The
  // last case sets no limit but asks for a way of reading that excludes the direct one.
  const Case cases[] = {
      {"fewer fields a table", with([](ReaderLimits& l) { l.max_table_entries = 3; })},
      {"fewer records than the module holds", with([](ReaderLimits& l) { l.max_table_entries = 2; })},
      {"no nesting", with([](ReaderLimits& l) { l.max_depth = 1; })},
      {"a shorter module", with([](ReaderLimits& l) { l.max_module_bytes = 20; })},
      {"a shorter name", with([](ReaderLimits& l) { l.max_text_bytes = 0; })},
      {"the grammar alone", with([](ReaderLimits& l) { l.records = RecordPath::grammar; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModuleLoader loader(memory_with({{"m", text}}), c.limits);
    EXPECT_FALSE(flat_rows(loader, "m"));
  }
  // Unlike the grammar, the plain way of reading still allows rows to be read directly.
  ReaderLimits plain;
  plain.records = RecordPath::plain;
  ModuleLoader plain_loader(memory_with({{"m", text}}), plain);
  EXPECT_EQ(flat_rows(plain_loader, "m"), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

  // A module the loader keeps is its kept value tree's, whatever the file holds now.
  ModuleLoader loader(memory_with({{"m", text}}));
  ASSERT_TRUE(loader.load("m"));
  EXPECT_FALSE(flat_rows(loader, "m"));
  // A missing file and a bad path also give nothing rather than an error; the reason is to be had
  // from load.
  EXPECT_FALSE(flat_rows(loader, "missing"));
  EXPECT_FALSE(flat_rows(loader, "../m"));
}

TEST(ModulePath, RefusesPathsThatCouldLeaveTheRootOrNameOddFiles) {
  struct Case {
    std::string_view path;
    std::string_view says;
  };
  // The message depends on the order of the checks. "/etc/passwd" and "res/x/" are caught by their
  // first and last character before the others are looked at, while "res/../../etc/passwd" stops
  // at its first dot. "C:/x" needs no rule for drive letters, since ':' is not an allowed
  // character.
  const Case refused[] = {
      {"", "empty"},
      {"/etc/passwd", "absolute"},
      {"res/../../etc/passwd", "'.'"},
      {"..", "'.'"},
      {"res/./x", "'.'"},
      {"res//x", "empty segment"},
      {"res/x/", "ends in '/'"},
      {"res\\x", "'\\'"},
      {"res/x.cfg", "'.'"},
      {"res/x y", "only letters"},
      {"res/x\n", "only letters"},
      {"res/\xc3\xa9", "only letters"},
      {"C:/x", "only letters"},
  };
  for (const Case& c : refused) {
    // PrintToString escapes the line feed and the non-ASCII bytes, which would garble the trace if
    // printed raw.
    SCOPED_TRACE(testing::PrintToString(std::string(c.path)));
    const Status s = check_module_path(c.path);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().kind, ErrorKind::invalid_path);
    EXPECT_THAT(s.error().message, HasSubstr(c.says));
  }
  // A segment may begin with a digit or be all digits, as 10014 is, and may mix cases.
  for (std::string_view ok : {"res/GameReefHuntRes/config/track/big/10014", "distribution/ChannelConfig/PluginConfig",
                              "toll1_fish", "a_b/C9"}) {
    EXPECT_TRUE(check_module_path(ok)) << ok;
  }
}

TEST(ModuleLoader, RefusesABadPathBeforeTouchingAnyFile) {
  // Overrides read_file alone, though the loader calls read_file_into: the count of 1 below shows
  // that the base class passes the request on.
  struct CountingReader final : ContentReader {
    // Mutable because read_file is const, and the loader holds its store as a pointer to const.
    mutable int reads = 0;
    Result<std::string> read_file(std::string_view, std::size_t) const override {
      ++reads;
      return std::string("local t = {1}\nreturn t");
    }
  };
  auto reader = std::make_shared<CountingReader>();
  ModuleLoader loader(reader);
  EXPECT_FALSE(loader.load("../secret"));
  // The store would have answered any path with a good module, so the refusal above can come from
  // the path check alone.
  EXPECT_EQ(reader->reads, 0);
  EXPECT_TRUE(loader.load("ok"));
  EXPECT_EQ(reader->reads, 1);
}

TEST(ModuleLoader, KeepsLoadedModulesAndReadsEachOnce) {
  auto memory = memory_with({{"a/t", "local t = {1}\nreturn t"}});
  ModuleLoader loader(memory);
  const auto first = loader.load("a/t");
  ASSERT_TRUE(first);
  // Changes the stored text behind the loader's back, so that the value tells where a module came
  // from: 1 is the kept one, 2 a fresh read.
  memory->add(module_file("a/t"), "local t = {2}\nreturn t");
  const auto second = loader.load("a/t");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->returned()->at(1)->as_integer(), 1) << "the kept module is handed back, not read again";
  EXPECT_TRUE(loader.forget("a/t"));
  // With the kept module dropped, the same path goes to the store again and finds the new text.
  EXPECT_EQ(loader.load("a/t")->returned()->at(1)->as_integer(), 2);
  EXPECT_EQ(first->returned()->at(1)->as_integer(), 1) << "a result outlives its module being forgotten";
}

TEST(ModuleLoader, KeepsTheGlobalsThatModulesSet) {
  ModuleLoader loader(memory_with({{"distribution/ChannelConfig/PluginConfig",
                                    "PluginConfig = {\n    SessionPlugin = {\n        \"SessionGuest\",\n    },\n}\n"},
                                   {"other/Same", "PluginConfig = {x = 1}"},
                                   {"bad", "Broken = {"}}));
  // Asking for a global loads nothing: it is unknown until the module that sets it has been
  // loaded.
  EXPECT_FALSE(loader.global("PluginConfig"));
  const auto m = loader.load("distribution/ChannelConfig/PluginConfig");
  ASSERT_TRUE(m);
  // A module in the global form returns no table; its contents are reached through the loader's
  // global.
  EXPECT_FALSE(m->returned());
  const auto global = loader.global("PluginConfig");
  ASSERT_TRUE(global);
  EXPECT_TRUE(global->find("SessionPlugin"));

  // A second module may not take over a global, and a malformed module sets nothing.
  const auto clash = loader.load("other/Same");
  ASSERT_FALSE(clash);
  EXPECT_THAT(clash.error().message, HasSubstr("already set by module distribution/ChannelConfig/PluginConfig"));
  EXPECT_FALSE(loader.is_loaded("other/Same"));
  // The refused module's table holds just x, so finding SessionPlugin shows that the first
  // module's table is still in place.
  EXPECT_TRUE(loader.global("PluginConfig")->find("SessionPlugin"));
  EXPECT_FALSE(loader.load("bad"));
  EXPECT_FALSE(loader.global("Broken"));
  EXPECT_FALSE(loader.is_loaded("bad"));
}

TEST(ModuleLoader, NamesTheModuleAndTheFileItWasReadFromInEveryError) {
  ModuleLoader loader(memory_with({{"bad", "local t = {1,\nreturn t"},
                                   {"a/One", "Shared = {1}"},
                                   {"a/Two", "Shared = {2}"},
                                   {"a/list", "local t = {1}\nreturn t"}}));
  // Has to be loaded before the cases are built, as the clash of a/Two depends on Shared being set
  // already.
  ASSERT_TRUE(loader.load("a/One"));
  // A consumer's refusal that names the module and a position but no file, which load_as has to
  // fill in. 1:11 is the opening brace of "local t = {1}".
  const auto refuse = [](const ModuleResult&) -> Status { return Error{ErrorKind::invalid_value, "a/list", {1, 11}, "no"}; };
  struct Case {
    std::string_view path;
    Error got;
    std::string_view file;
    std::string_view printed;
  };
  const Case cases[] = {
      {"missing/one", loader.load("missing/one").error(), "missing/one.cfg", "missing/one.cfg: "},
      {"bad", loader.load("bad").error(), "bad.cfg", "bad.cfg:2:1: expected a field, saw keyword 'return'"},
      {"a/Two", loader.load("a/Two").error(), "a/Two.cfg", "a/Two.cfg:1:10: global 'Shared' is already set"},
      {"a/list", loader.load_as("a/list", refuse).error(), "a/list.cfg", "a/list.cfg:1:11: no"},
      {"../x", loader.load("../x").error(), "", "../x: module path may not hold '.'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.got.module, c.path);
    EXPECT_EQ(c.got.file, c.file);
    EXPECT_THAT(c.got.to_string(), testing::StartsWith(c.printed));
  }
}

// A content store that cannot be read: a file without read permission, a store that fails mid-way.
class UnreadableStore final : public ContentReader {
 public:
  // The error leaves the module out, so the test can see that the loader adds it.
  Result<std::string> read_file(std::string_view relative_path, std::size_t) const override {
    if (relative_path == "res/ok.cfg") return std::string("local t = {1}\nreturn t\n");
    return Error{ErrorKind::io, {}, {}, "permission denied"};
  }
};

TEST(ModuleLoader, AnUnreadableFileIsAnErrorThatChangesNothing) {
  ModuleLoader loader(std::make_shared<UnreadableStore>());
  ASSERT_TRUE(loader.load("res/ok"));
  const auto r = loader.load("res/locked");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, ErrorKind::io);
  EXPECT_EQ(r.error().module, "res/locked");
  EXPECT_THAT(r.error().to_string(), HasSubstr("permission denied"));
  EXPECT_FALSE(loader.is_loaded("res/locked"));
  EXPECT_TRUE(loader.is_loaded("res/ok"));
  // Served from the kept module: the failed load in between did not disturb it.
  EXPECT_TRUE(loader.load("res/ok"));
}

// Builds a small content root in the temporary folder, with a file beside it that no module path
// should reach. Every test gets the tree afresh, and TearDown removes it.
class FilesystemLoader : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    base_ = std::filesystem::temp_directory_path() / ("reef_loader_" + std::to_string(::getpid()));
    // Clears what a run that ended before its TearDown may have left under the same process id.
    std::filesystem::remove_all(base_);
    std::filesystem::create_directories(base_ / "root/res");
    write(base_ / "root/res/ok.cfg", "local t = {1}\nreturn t\n");
    // Outside the root; its 666 would give away a load that followed the link out.
    write(base_ / "outside.cfg", "local t = {666}\nreturn t\n");
    write(base_ / "root/res/empty.cfg", "");
    write(base_ / "root/res/cut.cfg", "local TrackSet = \n{\n{-336,47,90,-2},\n{-334,4");  // a write cut short
    // A folder with a module's extension, so that the path passes the check and the store meets
    // something that is not a file.
    std::filesystem::create_directories(base_ / "root/res/folder.cfg");
    // One link leads out of the root, one stays inside it, and one points to a file that was never
    // written.
    std::filesystem::create_symlink(base_ / "outside.cfg", base_ / "root/res/escape.cfg");
    std::filesystem::create_symlink(base_ / "root/res/ok.cfg", base_ / "root/res/inner.cfg");
    std::filesystem::create_symlink(base_ / "root/res/gone.cfg", base_ / "root/res/dangling.cfg");
  }
  // remove_all deletes links themselves and does not follow them.
  void TearDown() override { std::filesystem::remove_all(base_); }
  // The temporary stream is closed at the end of the statement, so the text is written out before
  // a test reads it.
  static void write(const std::filesystem::path& p, std::string_view text) { std::ofstream(p) << text; }
  std::filesystem::path base_;
};

TEST_F(FilesystemLoader, ReadsModulesUnderTheRootOnly) {
  ModuleLoader loader(base_ / "root");
  EXPECT_EQ(loader.load("res/ok")->returned()->at(1)->as_integer(), 1);
  EXPECT_EQ(loader.load("res/inner")->returned()->at(1)->as_integer(), 1) << "a link inside the root is fine";

  struct Case {
    std::string_view path;
    ErrorKind kind;
    std::string_view says;
  };
  // An empty file is a syntax error, not an empty module. In res/cut the last line, "{-334,4", is
  // seven characters long, so the end of file is reported at 4:8 and the open brace at 4:1. The
  // dangling link is reported like a missing file.
  const Case cases[] = {
      {"res/missing", ErrorKind::not_found, "no such file"},
      {"res/escape", ErrorKind::invalid_path, "leads out of the content root"},
      {"res/folder", ErrorKind::io, "not a regular file"},
      {"res/empty", ErrorKind::syntax, "saw end of file"},
      {"res/cut", ErrorKind::syntax, "res/cut.cfg:4:8: expected '}' to close '{' at 4:1, saw end of file"},
      {"res/dangling", ErrorKind::not_found, "no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto r = loader.load(c.path);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, c.kind);
    EXPECT_EQ(r.error().module, c.path);
    EXPECT_THAT(r.error().to_string(), HasSubstr(c.says));
    EXPECT_FALSE(loader.is_loaded(c.path));
  }
}

// A loader can be made for a root that does not exist; the error comes with the first load. Its
// kind is the same as for a missing module, so the message is what tells the two apart.
TEST_F(FilesystemLoader, ReportsAMissingRoot) {
  ModuleLoader loader(base_ / "nowhere");
  const auto r = loader.load("res/ok");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, ErrorKind::not_found);
  EXPECT_THAT(r.error().message, HasSubstr("does not exist"));
}

}  // namespace
}  // namespace reef
