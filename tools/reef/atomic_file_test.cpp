/*
 * Runs AtomicFile against a real scratch folder to show that new text reaches the target only
 * through commit(), and that a dropped file, a refused place, a failed write or a fatal signal
 * leaves the old bytes. The usual pattern is that old_file() plants known text, the scenario runs,
 * text_of() checks the content and entries() checks that no temporary is left. The size-limit and
 * signal tests touch state of the whole process, so they restore it afterwards or do the work in a
 * forked child.
 */
#include "tools/reef/atomic_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/reef/scratch_folder.hpp"

namespace reef::cli {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class AtomicFileTest : public ScratchFolder {
 protected:
  fs::path old_file(const std::string& name, const std::string& text = "the old file, byte for byte\n") {
    write_text(dir_ / name, text);
    return dir_ / name;
  }
  // The ElementsAre checks depend on the order of this list as well as its names. Folders do not
  // appear in it: folder.html is missing from the expected names below.
  std::vector<std::string> entries() const { return files_under(dir_); }
};

TEST_F(AtomicFileTest, ReplacesTheTargetOnlyOnCommitKeepingItsModeAndLinks) {
  const fs::path target = old_file("page.html");
  // Mode 0640 differs from the 0644 a new file gets under the common umask of 022, so a
  // replacement that lost the old mode would show.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The link's text is relative, so it resolves against the folder that holds the link.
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

  const std::string longest(255, 'n');  // the longest name a file may have: its temporary's must fit as well
  {
    Result<AtomicFile> file = AtomicFile::create(dir_ / longest);
    ASSERT_TRUE(file) << file.error().to_string();
    // Nothing was written and nothing stood here before, yet the commit must still make a regular
    // file.
    ASSERT_TRUE(file->commit());
  }
  EXPECT_TRUE(fs::is_regular_file(dir_ / longest));
  fs::remove(dir_ / longest);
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
  // The two "x.svg" cases differ in their parent: one does not exist (ENOENT), the other is a
  // regular file used as a folder (ENOTDIR).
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
  EXPECT_THAT(entries(), testing::ElementsAre("fifo", "plain"));
}

TEST_F(AtomicFileTest, AWriteCutShortByTheFileSizeLimitLeavesTheOldFile) {
  const fs::path target = old_file("module.cfg");
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ ends the process; with the signal ignored, a write past the
  // limit fails with EFBIG instead.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit goes down. The hard limit stays, so the saved value can be set again
  // without privileges.
  small.rlim_cur = 16384;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  Status written;
  {
    Result<AtomicFile> file = AtomicFile::create(target);
    ASSERT_TRUE(file);
    // 102835 bytes cannot fit under the 16384-byte limit, so the failure comes part-way through
    // the text.
    written = file->write(std::string(102835, 'x'));
    if (written) written = file->commit();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().kind, ErrorKind::io);
  // The error names the target the caller asked for, not the temporary that hit the limit.
  EXPECT_EQ(written.error().to_string(), target.string() + ": File too large");
  EXPECT_EQ(text_of(target), "the old file, byte for byte\n");
  EXPECT_THAT(entries(), testing::ElementsAre("module.cfg"));
}

TEST_F(AtomicFileTest, ASignalRemovesTheTemporaryAndEndsAsTheSignalAsks) {
  const fs::path target = old_file("atlas.html");
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    // The signal is meant to end the process that raises it, so each one gets its own child and
    // the parent stays to inspect the folder.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Result<AtomicFile> file = AtomicFile::create(target);
      // _exit() skips the destructors and the test framework's own exit work, which belong to the
      // parent. The codes 3 and 4 tell a failed setup from a signal that did not end the child.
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

volatile std::sig_atomic_t interrupted = 0;
extern "C" void note_interrupt(int) { interrupted = 1; }

TEST_F(AtomicFileTest, ACommandsOwnHandlerGetsTheSignalAndTheFileStays) {
  // A command that stops long work at the next step goes on after the signal, so its file must still be there.
  const fs::path target = old_file("module.cfg");
  struct sigaction own {}, previous {};
  own.sa_handler = note_interrupt;
  ASSERT_EQ(::sigaction(SIGINT, &own, &previous), 0);
  Result<AtomicFile> file = AtomicFile::create(target);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->write("new"));
  ::raise(SIGINT);
  // raise() returns only after the handler has run, so the flag can be read at once.
  EXPECT_EQ(interrupted, 1);
  EXPECT_TRUE(file->commit());
  ::sigaction(SIGINT, &previous, nullptr);
  EXPECT_EQ(text_of(target), "new");
}

}  // namespace
}  // namespace reef::cli
