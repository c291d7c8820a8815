// The tree as the server shows it: every track's data, the page and the manifest, made once from the files and
// again each time they change, and handed to request threads as one view that never changes once made.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <reef/tracks/catalogue.hpp>

#include "tools/reef/tree_tracks.hpp"

namespace reef::serve {

/// A track's name in the API and the page's links: "small/10025".
std::string track_key(SizeClass size, std::int32_t id);

/// One reading of the tree, shared by every request that started while it was the latest.
struct TreeView {
  std::uint64_t version = 0;  ///< the first reading's own to this run of the server, one more for each change
  std::string page;           ///< the served atlas page
  std::string atlas;          ///< the page's data: what `reef atlas` embeds, with the version and problems
  std::string manifest;       ///< every track's size class, ID, family, part and design file
  std::map<std::string, std::string> tracks;  ///< each track's data by track_key
  std::vector<std::string> problems;          ///< what of the tree cannot be read or laid out, file:line:column first
  std::set<std::pair<SizeClass, std::int32_t>> listed;  ///< the tracks the tree lists, readable or not
};

/// What a new reading changed.
struct TreeChange {
  std::uint64_t since = 0, version = 0;
  std::vector<std::string> changed;  ///< the tracks whose data differs, by track_key
  bool reload = false;               ///< tracks came or went: the page itself differs
  bool any() const { return reload || !changed.empty() || since != version; }
};

class Workbench {
 public:
  /// The tree at `root`, whose tracks are those `listed` names.
  Workbench(std::filesystem::path root, cli::TreeTracks listed);

  const std::filesystem::path& root() const noexcept { return root_; }

  /// Reads the tree again (modules, fish kinds, lint, facts) and makes it the view when anything differs; the
  /// problems `extra` (a design that could not be laid out) are shown with those of the reading.
  TreeChange reread(std::vector<std::string> extra = {});

  /// The latest view; it stays valid for as long as the caller holds it.
  std::shared_ptr<const TreeView> view() const;

  /// Held by whatever uses the authoring library (designs, their files, the facts), which keeps state of its own
  /// and is used from one thread at a time.
  std::mutex& authoring() noexcept { return authoring_; }

 private:
  std::filesystem::path root_;
  cli::TreeTracks listed_;
  std::uint64_t first_version_;
  mutable std::mutex view_mutex_;
  std::shared_ptr<const TreeView> view_;
  std::mutex authoring_;
};

}  // namespace reef::serve
