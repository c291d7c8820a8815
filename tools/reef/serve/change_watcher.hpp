// Notices when a track module or a design file of the tree changes on disk: written in place, or saved the way
// editors save (a new file renamed over the old), created or removed. inotify on the folders that hold them, so a
// rename into a folder is seen like a write; a poll of their times where inotify is not to be had.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace reef::serve {

/// A file that changed, from the root of the tree: "designs/small/rings.toml".
struct ChangedFile {
  enum class Kind { module, design };
  Kind kind;
  std::string path;
};

class ChangeWatcher {
 public:
  using Callback = std::function<void(std::vector<ChangedFile>)>;

  enum class Way { inotify, polling };

  /// Watches `root`'s track folders and design folders, calling `changed` on its own thread with each batch of
  /// changes (those that come within a few milliseconds of each other). Polls where inotify cannot be had, or
  /// when asked to.
  ChangeWatcher(std::filesystem::path root, Callback changed, Way way = Way::inotify);
  ~ChangeWatcher();
  ChangeWatcher(const ChangeWatcher&) = delete;
  ChangeWatcher& operator=(const ChangeWatcher&) = delete;

  /// How it watches: "inotify" or "polling".
  const char* way() const noexcept { return inotify_ >= 0 ? "inotify" : "polling"; }

  /// Stops watching and joins its thread; a batch being handled is finished first.
  void stop();

 private:
  // Watches each folder not watched yet; with `batch`, every file of a folder watched anew joins it.
  void add_watches(std::vector<ChangedFile>* batch);
  void run_inotify();
  void run_polling();

  std::filesystem::path root_;
  Callback changed_;
  int inotify_ = -1;
  int wake_[2] = {-1, -1};                            // a pipe whose write end ends the wait
  std::vector<std::pair<int, std::string>> watches_;  // watch descriptor and folder from the root
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

/// The folders of the tree that hold what the watcher looks at, from the root.
std::vector<std::string> watched_folders();

/// What a file name in one of those folders is, if anything the server shows: a module (".cfg") or a design
/// (".toml"); editors' temporaries and backups ("x.toml~", ".x.toml.swp", "4913") are nothing.
std::optional<ChangedFile::Kind> watched_kind(std::string_view folder, std::string_view name);

}  // namespace reef::serve
