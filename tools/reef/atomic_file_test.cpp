#include "tools/reef/atomic_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace reef::cli {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

std::string text_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class AtomicFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("reef_atomic_file_" + std::to_string(std::random_device{}()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path old_file(const std::string& name, const std::string& text = "the old file, byte for byte\n") {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }
  // What lies in the folder besides the files the test made: a temporary left behind would show here.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(AtomicFileTest, ReplacesTheTargetOnlyOnCommitKeepingItsModeAndLinks) {
  const fs::path target = old_file("page.html");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("page.html", dir_ / "link.html");
  {
    Result<AtomicFile> file = AtomicFile::create(dir_ / "link.html");
    ASSERT_TRUE(file) << file.error().to_string();
    ASSERT_TRUE(file->write("the new "));
    ASSERT_TRUE(file->write("file\n"));
    EXPECT_EQ(text_of(target), "the old file, byte for byte\n") << "nothing changes before the commit";
    ASSERT_TRUE(file->commit());
  }
  EXPECT_EQ(text_of(target), "the new file\n");
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.html")) << "a link is written through, not replaced";
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_THAT(entries(), testing::ElementsAre("link.html", "page.html"));

  {
    Result<AtomicFile> dropped = AtomicFile::create(target);
    ASSERT_TRUE(dropped);
    ASSERT_TRUE(dropped->write("half a page"));
  }  // never committed: a failure half-way
  EXPECT_EQ(text_of(target), "the new file\n");
  EXPECT_THAT(entries(), testing::ElementsAre("link.html", "page.html"));
}

TEST_F(AtomicFileTest, RefusesAPlaceThatCannotTakeAFileWithoutOpeningIt) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);  // opening it for writing would block: no reader
  fs::create_directories(dir_ / "folder.html");
  old_file("plain");
  struct Case {
    fs::path target;
    std::string says;
  };
  const Case cases[] = {
      {dir_ / "fifo", "is a FIFO"},
      {dir_ / "folder.html", "is a folder"},
      {"/dev/null", "is a device"},
      {dir_ / "no-such-folder/x.svg", "No such file or directory"},
      {dir_ / "plain/x.svg", "Not a directory"},
      {dir_ / "", "names a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const Result<AtomicFile> file = AtomicFile::create(c.target);
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error().kind, ErrorKind::invalid_path);
    EXPECT_THAT(file.error().message, HasSubstr(c.says));
    EXPECT_EQ(file.error().file, c.target.string());
  }
  EXPECT_THAT(entries(), testing::ElementsAre("fifo", "folder.html", "plain"));
}

TEST_F(AtomicFileTest, AWriteCutShortByTheFileSizeLimitLeavesTheOldFile) {
  const fs::path target = old_file("module.cfg");
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 16384;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  Status written;
  {
    Result<AtomicFile> file = AtomicFile::create(target);
    ASSERT_TRUE(file);
    written = file->write(std::string(102835, 'x'));
    if (written) written = file->commit();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().kind, ErrorKind::io);
  EXPECT_EQ(written.error().to_string(), target.string() + ": File too large");
  EXPECT_EQ(text_of(target), "the old file, byte for byte\n");
  EXPECT_THAT(entries(), testing::ElementsAre("module.cfg"));
}

TEST_F(AtomicFileTest, ASignalRemovesTheTemporaryAndEndsAsTheSignalAsks) {
  const fs::path target = old_file("atlas.html");
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Result<AtomicFile> file = AtomicFile::create(target);
      if (!file || !file->write("half a page")) ::_exit(3);
      ::raise(signal_number);
      ::_exit(4);  // not reached: the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_EQ(text_of(target), "the old file, byte for byte\n");
    EXPECT_THAT(entries(), testing::ElementsAre("atlas.html"));
  }
}

}  // namespace
}  // namespace reef::cli
