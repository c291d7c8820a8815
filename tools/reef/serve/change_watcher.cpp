/*
 * Reports changed files in a fixed set of folders to a callback, in batches, from one thread that
 * the constructor starts and stop() joins. That thread runs one of two loops: run_inotify waits
 * for the kernel's events, run_polling compares a fresh listing with the last one every 250 ms.
 * Both take their folders from watched_folders and put names through watched_kind, so the same
 * files count in either. The stopping_ flag and the wake_ pipe let another thread end the loop.
 */
#include "tools/reef/serve/change_watcher.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <system_error>
#include <tuple>

namespace reef::serve {
namespace {

namespace fs = std::filesystem;

// Changes that come this close together are one batch: an editor's save is a write, a rename and a chmod.
constexpr int kSettleMs = 30;
constexpr auto kPollEvery = std::chrono::milliseconds(250);

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() > end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

std::vector<std::string> watched_folders() {
  return {"res/GameReefHuntRes/config/track/big", "res/GameReefHuntRes/config/track/small", "designs", "designs/big",
          "designs/small"};
}

std::optional<ChangedFile::Kind> watched_kind(std::string_view folder, std::string_view name) {
  if (name.empty() || name[0] == '.') return std::nullopt;
  // The folder alone decides which ending counts: rings.toml in designs/small is a design, but in
  // a track folder it is nothing.
  const bool designs = folder.substr(0, 7) == "designs";
  if (designs && ends_with(name, ".toml")) return ChangedFile::Kind::design;
  if (!designs && ends_with(name, ".cfg")) return ChangedFile::Kind::module;
  return std::nullopt;
}

ChangeWatcher::ChangeWatcher(fs::path root, Callback changed, Way way)
    : root_(std::move(root)), changed_(std::move(changed)) {
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
  if (way == Way::inotify) inotify_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  // Without the pipe nothing could end an endless wait on inotify, so both descriptors are needed;
  // otherwise polling, whose wait runs out by itself, takes over. The thread starts last, when the
  // watches and descriptors it uses are in place.
  if (inotify_ >= 0 && wake_[0] >= 0) {
    add_watches(nullptr);
    thread_ = std::thread([this] { run_inotify(); });
  } else {
    if (inotify_ >= 0) ::close(inotify_);
    inotify_ = -1;
    thread_ = std::thread([this] { run_polling(); });
  }
}

ChangeWatcher::~ChangeWatcher() {
  // The thread polls these descriptors, so it must be joined before they are closed.
  stop();
  if (inotify_ >= 0) ::close(inotify_);
  for (const int fd : wake_)
    if (fd >= 0) ::close(fd);
}

void ChangeWatcher::stop() {
  // The flag goes up before the byte is written, so a thread woken by the pipe finds it set.
  // Nothing reads the byte back, so the pipe stays readable and a wait begun later ends at once
  // too. As this joins the thread, the callback must not call it.
  stopping_ = true;
  if (wake_[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
  }
  if (thread_.joinable()) thread_.join();
}

void ChangeWatcher::add_watches(std::vector<ChangedFile>* batch) {
  constexpr std::uint32_t kMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_ATTRIB |
                                  IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
  for (const std::string& folder : watched_folders()) {
    // The kernel gives the same descriptor again for a directory it watches already, and a new one
    // for a directory made in its place. A missing folder is passed over; one under designs is
    // tried again when the watch on designs reports it made.
    const int wd = ::inotify_add_watch(inotify_, (root_ / folder).c_str(), kMask);
    if (wd < 0) continue;
    const auto w = std::find_if(watches_.begin(), watches_.end(), [&](const auto& p) { return p.second == folder; });
    if (w != watches_.end() && w->first == wd) continue;  // the folder it watched already
    if (w != watches_.end())
      w->first = wd;
    else
      watches_.emplace_back(wd, folder);
    // A folder that came back (replaced, or made again) may hold anything: every file of it counts as changed.
    if (!batch) continue;
    // The watch is set before the listing, so a file made between the two is not missed.
    std::error_code ec;
    for (fs::directory_iterator it(root_ / folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (const std::optional<ChangedFile::Kind> kind = watched_kind(folder, name))
        batch->push_back({*kind, folder + '/' + name});
    }
  }
}

void ChangeWatcher::run_inotify() {
  alignas(inotify_event) char buffer[16 * 1024];
  std::vector<ChangedFile> batch;
  while (!stopping_) {
    pollfd fds[2] = {{inotify_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // Waits for the first change without end, then a little while more for the rest of its batch.
    const int ready = ::poll(fds, 2, batch.empty() ? -1 : kSettleMs);
    if (stopping_) return;
    if (ready == 0) {
      changed_(std::move(batch));
      batch.clear();
      continue;
    }
    if (ready < 0 || (fds[0].revents & POLLIN) == 0) continue;
    bool rewatch = false;
    for (;;) {
      const ssize_t n = ::read(inotify_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        // A watched folder gone or moved away, or a folder made where one could be watched: watched again below.
        if ((e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) != 0 ||
            ((e->mask & IN_ISDIR) != 0 && (e->mask & (IN_CREATE | IN_MOVED_TO)) != 0))
          rewatch = true;
        const auto w = std::find_if(watches_.begin(), watches_.end(), [e](const auto& p) { return p.first == e->wd; });
        if (w == watches_.end() || e->len == 0) continue;
        const std::string_view name(e->name);
        const std::optional<ChangedFile::Kind> kind = watched_kind(w->second, name);
        if (!kind) continue;
        ChangedFile f{*kind, w->second + '/' + std::string(name)};
        const bool known =
            std::any_of(batch.begin(), batch.end(), [&f](const ChangedFile& b) { return b.path == f.path; });
        if (!known) batch.push_back(std::move(f));
      }
    }
    // Left until the queue is drained: add_watches overwrites old descriptors, and the events of a
    // removed folder's files need them to find their folder.
    if (rewatch) add_watches(&batch);
  }
}

void ChangeWatcher::run_polling() {
  // A file renamed over another is a new inode, whatever its time and size.
  using Stamp = std::tuple<ino_t, std::int64_t, std::int64_t, off_t>;
  const auto scan = [this] {
    std::map<std::string, std::pair<ChangedFile::Kind, Stamp>> seen;
    for (const std::string& folder : watched_folders()) {
      std::error_code ec;
      for (fs::directory_iterator it(root_ / folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::optional<ChangedFile::Kind> kind = watched_kind(folder, name);
        struct stat st {};
        if (!kind || ::stat(it->path().c_str(), &st) != 0) continue;
        const Stamp stamp{st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size};
        seen.emplace(folder + '/' + name, std::pair(*kind, stamp));
      }
    }
    return seen;
  };
  // The first scan is only a baseline: files already there are not reported.
  auto before = scan();
  while (!stopping_) {
    pollfd wake{wake_[0], POLLIN, 0};
    ::poll(&wake, wake_[0] >= 0 ? 1 : 0, static_cast<int>(kPollEvery.count()));
    if (stopping_) return;
    auto now = scan();
    std::vector<ChangedFile> batch;
    for (const auto& [path, entry] : now) {
      const auto it = before.find(path);
      if (it == before.end() || it->second.second != entry.second) batch.push_back({entry.first, path});
    }
    for (const auto& [path, entry] : before)
      if (!now.count(path)) batch.push_back({entry.first, path});
    before = std::move(now);
    if (!batch.empty()) changed_(std::move(batch));
  }
}

}  // namespace reef::serve
