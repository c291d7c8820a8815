/*
 * Turns the tree's files into one view and works out what differs from the view before. reread()
 * gathers the contents under the authoring mutex, renders tracks and page with no lock held, then
 * takes the view mutex to compare, number and publish. The two mutexes are never held together
 * here, so view() does not wait for files to be read. An old view lives until its last holder lets
 * go.
 */
#include "tools/reef/serve/workbench.hpp"

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>

#include <reef/modules/loader.hpp>

#include "authoring/track_manifest.hpp"
#include "tools/reef/atlas_contents.hpp"
#include "viz/atlas_html.hpp"

namespace reef::serve {
namespace {

// The tracks of the tree's manifest; none where the tree has none (the catalogue compiled in stands for it).
std::string manifest_json() {
  nlohmann::json tracks = nlohmann::json::array();
  const Result<authoring::manifest::Manifest>& manifest = authoring::manifest::current();
  // The conditional makes a vector of its own, which the loop keeps alive; a manifest that failed
  // to read gives an empty list.
  for (const authoring::manifest::Track& t : manifest ? manifest->tracks : std::vector<authoring::manifest::Track>{}) {
    tracks.push_back({{"size", size_class_name(t.size)},
                      {"id", t.id},
                      {"family", t.family},
                      {"part", t.part},
                      {"design", t.design}});
  }
  return nlohmann::json{{"file", authoring::manifest::kFile}, {"tracks", std::move(tracks)}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string track_key(SizeClass size, std::int32_t id) {
  return std::string(size_class_name(size)) + '/' + std::to_string(id);
}

Workbench::Workbench(std::filesystem::path root, cli::TreeTracks listed)
    : root_(std::move(root)),
      listed_(std::move(listed)),
      first_version_(static_cast<std::uint64_t>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count())) {}

TreeChange Workbench::reread(std::vector<std::string> extra) {
  auto next = std::make_shared<TreeView>();
  viz::AtlasContents contents;
  {
    std::lock_guard lock(authoring_);
    ModuleLoader loader(root_);  // a new loader reads every file again
    contents = cli::gather_atlas_contents(loader, listed_);
    for (const SizeClass size : kSizeClasses)
      for (const std::int32_t id : listed_.ids(size)) next->listed.emplace(size, id);
    // Stays under the lock because it reads the authoring library's current manifest.
    next->manifest = manifest_json();
  }
  for (std::size_t i = 0; i < contents.tracks.size(); ++i) {
    std::ostringstream one;
    viz::write_atlas_track(one, contents, i);
    next->tracks.emplace(track_key(contents.tracks[i].size, contents.tracks[i].id), std::move(one).str());
  }
  next->problems = std::move(extra);
  next->problems.insert(next->problems.end(), contents.problems.begin(), contents.problems.end());
  if (!contents.kinds_note.empty()) next->problems.push_back("no hit circles: " + contents.kinds_note);
  std::ostringstream page;
  viz::write_atlas_html(page, contents, viz::AtlasPage::served);
  next->page = std::move(page).str();

  std::lock_guard lock(view_mutex_);
  TreeChange change;
  const TreeView* before = view_.get();
  // A server's first version is the time it started, in milliseconds: a page still open from an earlier run sees
  // another version when it reconnects and reads the whole tree again.
  change.since = before ? before->version : first_version_ - 1;
  if (before) {
    for (const auto& [key, data] : next->tracks) {
      const auto it = before->tracks.find(key);
      if (it == before->tracks.end())
        change.reload = true;
      else if (it->second != data)
        change.changed.push_back(key);
    }
    // The loop finds only keys that are new. With none new, a smaller count means some went: {a,
    // b} before and {a} now gives 2 against 1.
    change.reload = change.reload || before->tracks.size() != next->tracks.size();
  }
  // A track that cannot be read may have no data to compare, so the listed sets are compared too.
  change.reload = change.reload || (before && before->listed != next->listed);
  const bool same = before && !change.reload && change.changed.empty() && before->problems == next->problems;
  // With first_version_ 1000, the first reading goes from 999 to 1000, the next that differs to
  // 1001; one that is the same returns 1001 for both and leaves the old view in place.
  next->version = same ? change.since : change.since + 1;
  change.version = next->version;
  if (same) return change;
  std::ostringstream data;
  viz::write_atlas_data(data, contents);
  // The version and the problems join the data the page starts from.
  std::string atlas = std::move(data).str();
  nlohmann::json head{{"version", next->version}, {"problems", next->problems}};
  next->atlas = head.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Joins two JSON objects as text: `{"problems":[],"version":7}` loses its closing brace to a
  // comma, then the atlas data follows without its first character, which must be the opening
  // brace.
  next->atlas.back() = ',';
  next->atlas += atlas.substr(1);
  view_ = std::move(next);
  return change;
}

// Copies the pointer under the mutex, as reread() may be replacing it; null until the first
// reread().
std::shared_ptr<const TreeView> Workbench::view() const {
  std::lock_guard lock(view_mutex_);
  return view_;
}

}  // namespace reef::serve
