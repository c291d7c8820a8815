#include "tools/reef/serve/change_watcher.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace reef::serve {
namespace {

namespace fs = std::filesystem;

// A scratch tree with the watched folders, and what a watcher over it has said.
class ChangeWatcherTest : public testing::TestWithParam<ChangeWatcher::Way> {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("reef-watch-" + std::to_string(::getpid()) + "-" + std::to_string(static_cast<int>(GetParam())));
    fs::remove_all(root_);
    for (const std::string& folder : watched_folders()) fs::create_directories(root_ / folder);
    write("designs/small/rings.toml", "rings = []\n");
    write("res/GameReefHuntRes/config/track/small/101.cfg", "local t = {1}\nreturn t\n");
    watcher_ = std::make_unique<ChangeWatcher>(
        root_,
        [this](std::vector<ChangedFile> files) {
          std::lock_guard lock(mutex_);
          for (ChangedFile& f : files) seen_.insert(f.path);
          said_.notify_all();
        },
        GetParam());
    // The polling watcher takes its first look as it starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  void TearDown() override {
    watcher_.reset();
    fs::remove_all(root_);
  }

  void write(const std::string& path, const std::string& text) { std::ofstream(root_ / path) << text; }

  // Waits up to two seconds for `path` to be said changed, and forgets what was said.
  bool said(const std::string& path) {
    std::unique_lock lock(mutex_);
    const bool found = said_.wait_for(lock, std::chrono::seconds(2), [&] { return seen_.count(path) > 0; });
    seen_.clear();
    return found;
  }

  fs::path root_;
  std::mutex mutex_;
  std::condition_variable said_;
  std::set<std::string> seen_;
  std::unique_ptr<ChangeWatcher> watcher_;
};

TEST_P(ChangeWatcherTest, SeesWritesRenamesNewFilesAndRemovals) {
  write("designs/small/rings.toml", "rings = [] # written in place\n");
  EXPECT_TRUE(said("designs/small/rings.toml")) << "written in place";
  // Saved as editors save: a new file beside, renamed over the old.
  write("designs/small/.rings.toml.new", "rings = [] # saved by rename\n");
  fs::rename(root_ / "designs/small/.rings.toml.new", root_ / "designs/small/rings.toml");
  EXPECT_TRUE(said("designs/small/rings.toml")) << "renamed over";
  write("res/GameReefHuntRes/config/track/small/102.cfg", "local t = {1}\nreturn t\n");
  EXPECT_TRUE(said("res/GameReefHuntRes/config/track/small/102.cfg")) << "a new module";
  fs::remove(root_ / "res/GameReefHuntRes/config/track/small/101.cfg");
  EXPECT_TRUE(said("res/GameReefHuntRes/config/track/small/101.cfg")) << "a module removed";
}

TEST_P(ChangeWatcherTest, PassesOverWhatItDoesNotShow) {
  write("designs/small/notes.txt", "not a design\n");
  write("designs/small/rings.toml~", "an editor's backup\n");
  write("res/GameReefHuntRes/config/track/small/.101.cfg.reef-ab12", "a temporary\n");
  // A change it shows, after them: by the time it is said, they would have been.
  write("designs/small/rings.toml", "rings = [] # written in place\n");
  std::unique_lock lock(mutex_);
  ASSERT_TRUE(said_.wait_for(lock, std::chrono::seconds(2), [&] { return seen_.count("designs/small/rings.toml"); }));
  EXPECT_EQ(seen_, std::set<std::string>{"designs/small/rings.toml"});
}

// A folder removed and made again (a checkout of another branch may do it): its files are seen again.
TEST_P(ChangeWatcherTest, SeesAFolderReplaced) {
  fs::remove_all(root_ / "designs/small");
  EXPECT_TRUE(said("designs/small/rings.toml")) << "removed with its folder";
  fs::create_directories(root_ / "designs/small");
  write("designs/small/school.toml", "members = []\n");
  EXPECT_TRUE(said("designs/small/school.toml")) << "in the folder made again";
  write("designs/small/school.toml", "members = [] # and written again\n");
  EXPECT_TRUE(said("designs/small/school.toml")) << "written in the folder made again";
}

INSTANTIATE_TEST_SUITE_P(BothWays, ChangeWatcherTest,
                         testing::Values(ChangeWatcher::Way::inotify, ChangeWatcher::Way::polling),
                         [](const auto& way) {
                           return way.param == ChangeWatcher::Way::inotify ? std::string("inotify")
                                                                           : std::string("polling");
                         });

}  // namespace
}  // namespace reef::serve
