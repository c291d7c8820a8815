#include <reef/modules/loader.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace reef {
namespace {

using testing::HasSubstr;

std::shared_ptr<MemoryReader> memory_with(std::initializer_list<std::pair<std::string, std::string>> files) {
  auto memory = std::make_shared<MemoryReader>();
  for (const auto& [path, text] : files) memory->add(module_file(path), text);
  return memory;
}

TEST(ModulePath, RefusesPathsThatCouldLeaveTheRootOrNameOddFiles) {
  struct Case {
    std::string_view path;
    std::string_view says;
  };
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
    SCOPED_TRACE(testing::PrintToString(std::string(c.path)));
    const Status s = check_module_path(c.path);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().kind, ErrorKind::invalid_path);
    EXPECT_THAT(s.error().message, HasSubstr(c.says));
  }
  for (std::string_view ok : {"res/GameReefHuntRes/config/track/big/10014", "distribution/ChannelConfig/PluginConfig",
                              "toll1_fish", "a_b/C9"}) {
    EXPECT_TRUE(check_module_path(ok)) << ok;
  }
}

TEST(ModuleLoader, RefusesABadPathBeforeTouchingAnyFile) {
  struct CountingReader final : ContentReader {
    mutable int reads = 0;
    Result<std::string> read_file(std::string_view, std::size_t) const override {
      ++reads;
      return std::string("local t = {1}\nreturn t");
    }
  };
  auto reader = std::make_shared<CountingReader>();
  ModuleLoader loader(reader);
  EXPECT_FALSE(loader.load("../secret"));
  EXPECT_EQ(reader->reads, 0);
  EXPECT_TRUE(loader.load("ok"));
  EXPECT_EQ(reader->reads, 1);
}

TEST(ModuleLoader, KeepsLoadedModulesAndReadsEachOnce) {
  auto memory = memory_with({{"a/t", "local t = {1}\nreturn t"}});
  ModuleLoader loader(memory);
  const auto first = loader.load("a/t");
  ASSERT_TRUE(first);
  memory->add(module_file("a/t"), "local t = {2}\nreturn t");
  const auto second = loader.load("a/t");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->returned()->at(1)->as_integer(), 1) << "the kept module is handed back, not read again";
  EXPECT_TRUE(loader.forget("a/t"));
  EXPECT_EQ(loader.load("a/t")->returned()->at(1)->as_integer(), 2);
  EXPECT_EQ(first->returned()->at(1)->as_integer(), 1) << "a result outlives its module being forgotten";
}

TEST(ModuleLoader, KeepsTheGlobalsThatModulesSet) {
  ModuleLoader loader(memory_with({{"distribution/ChannelConfig/PluginConfig",
                                    "PluginConfig = {\n    SessionPlugin = {\n        \"SessionGuest\",\n    },\n}\n"},
                                   {"other/Same", "PluginConfig = {x = 1}"},
                                   {"bad", "Broken = {"}}));
  EXPECT_FALSE(loader.global("PluginConfig"));
  const auto m = loader.load("distribution/ChannelConfig/PluginConfig");
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->returned());
  const auto global = loader.global("PluginConfig");
  ASSERT_TRUE(global);
  EXPECT_TRUE(global->find("SessionPlugin"));

  // A second module may not take over a global, and a malformed module sets nothing.
  const auto clash = loader.load("other/Same");
  ASSERT_FALSE(clash);
  EXPECT_THAT(clash.error().message, HasSubstr("already set by module distribution/ChannelConfig/PluginConfig"));
  EXPECT_FALSE(loader.is_loaded("other/Same"));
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
  ASSERT_TRUE(loader.load("a/One"));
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
  EXPECT_TRUE(loader.load("res/ok"));
}

class FilesystemLoader : public testing::Test {
 protected:
  void SetUp() override {
    base_ = std::filesystem::temp_directory_path() / ("reef_loader_" + std::to_string(::getpid()));
    std::filesystem::remove_all(base_);
    std::filesystem::create_directories(base_ / "root/res");
    write(base_ / "root/res/ok.cfg", "local t = {1}\nreturn t\n");
    write(base_ / "outside.cfg", "local t = {666}\nreturn t\n");
    write(base_ / "root/res/empty.cfg", "");
    write(base_ / "root/res/cut.cfg", "local TrackSet = \n{\n{-336,47,90,-2},\n{-334,4");  // a write cut short
    std::filesystem::create_directories(base_ / "root/res/folder.cfg");
    std::filesystem::create_symlink(base_ / "outside.cfg", base_ / "root/res/escape.cfg");
    std::filesystem::create_symlink(base_ / "root/res/ok.cfg", base_ / "root/res/inner.cfg");
    std::filesystem::create_symlink(base_ / "root/res/gone.cfg", base_ / "root/res/dangling.cfg");
  }
  void TearDown() override { std::filesystem::remove_all(base_); }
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

TEST_F(FilesystemLoader, ReportsAMissingRoot) {
  ModuleLoader loader(base_ / "nowhere");
  const auto r = loader.load("res/ok");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, ErrorKind::not_found);
  EXPECT_THAT(r.error().message, HasSubstr("does not exist"));
}

}  // namespace
}  // namespace reef
