/*
 * Chooses between the root's manifest and the compiled-in catalogue, then answers every query from
 * the chosen one. A TreeTracks stores only that choice, not the rows, so ids and holds ask the
 * manifest again through the shared design root that TreeTracks::of sets.
 */
#include "tools/reef/tree_tracks.hpp"

#include <algorithm>

#include "authoring/design_data.hpp"
#include "authoring/track_manifest.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/visible_text.hpp"

namespace reef::cli {

TreeTracks TreeTracks::of(const std::string& root, std::string_view command) {
  // Must come before current(), which takes no root of its own.
  authoring::set_design_root(root);
  const Result<authoring::manifest::Manifest>& m = authoring::manifest::current();
  TreeTracks tracks;
  if (m) {
    tracks.from_ = TrackList::manifest;
  } else if (m.error().kind != ErrorKind::not_found) {
    exit_problem("reef " + std::string(command) + ": " + visible(m.error().to_string()));
  }
  return tracks;
}

std::vector<std::int32_t> TreeTracks::ids(SizeClass size) const {
  // Dereferenced without a test: from_ is manifest only after TreeTracks::of has read one
  // successfully.
  if (from_ == TrackList::manifest) return authoring::manifest::current()->ids(size);
  const auto listed = catalogue(size);
  return {listed.begin(), listed.end()};
}

bool TreeTracks::holds(SizeClass size, std::int64_t id) const {
  if (from_ == TrackList::manifest) return authoring::manifest::current()->find(size, id) != nullptr;
  return in_catalogue(size, id);
}

TrackListing TreeTracks::listing() const {
  if (from_ == TrackList::catalogue) return {};
  // Captures a copy, so the listing can outlive this object.
  return [tracks = *this](SizeClass size, std::int64_t id) { return tracks.holds(size, id); };
}

void require_listed(const TreeTracks& tracks, std::string_view command, SizeClass size, std::int64_t id) {
  if (tracks.holds(size, id)) return;
  const std::string name(size_class_name(size));
  usage_error(command, (tracks.from() == TrackList::manifest ? std::string(authoring::manifest::kFile) + " lists no " + name + " track "
                                                              : "the " + name + " catalogue does not list ") +
                           std::to_string(id) + " (see reef list " + name + ")");
}

}  // namespace reef::cli
