#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <reef/fish/hit_circle.hpp>

#include "viz/svg_plot.hpp"

namespace reef::viz {

/// A fish kind whose placed hit circles the atlas can draw on the swimming fish.
struct AtlasFishKind {
  std::int32_t kind = 0;
  std::vector<HitCircle> circles;
  /// `IF_BIG_FISH` 1: the kind swims the big tracks, the others the small ones.
  bool big = false;
};

/// One lint finding about a track: at a record (0 for the whole track), by rule.
struct AtlasFinding {
  std::int32_t record = 0;
  std::string rule;
  std::string message;
};

/// One stated fact about a track and whether the track keeps it.
struct AtlasFact {
  std::string says;
  bool held = true;
  /// What was found where it does not hold.
  std::string found;
  /// The record where it breaks, 0 when the finding names none.
  std::int32_t record = 0;
};

/// What the lint and the stated facts say about one track.
struct AtlasNotes {
  std::vector<AtlasFinding> findings;
  std::vector<AtlasFact> facts;
};

/// Everything one atlas page shows.
struct AtlasContents {
  /// The tracks found, in the order the tree lists them.
  std::vector<PlotTrack> tracks;
  /// The lint and facts of `tracks[i]` at `notes[i]`; tracks past the end of `notes` have none to show.
  std::vector<AtlasNotes> notes;
  /// Listed tracks with no module yet, as "big 10001".
  std::vector<std::string> missing;
  /// Listed tracks whose module could not be read, with the reason.
  std::vector<std::string> problems;
  /// The fish kinds of the toll whose hit circles can be shown.
  std::vector<AtlasFishKind> kinds;
  /// Why `kinds` is empty, when it is.
  std::string kinds_note;
  /// The IDs of the tree's tracks, big then small (the manifest's rows), that the counts are out of; the
  /// catalogue's where a size class has none here.
  std::vector<std::int32_t> listed[2];
};

/// The bytes of an embedded page asset ("atlas.css", "atlas.js"), empty for an unknown name.
std::string_view atlas_asset(std::string_view name) noexcept;

/// Where an atlas page finds its data.
enum class AtlasPage {
  self_contained,  ///< in the page itself: a file that needs nothing else (`reef atlas`)
  served,          ///< from the API of the server that sent it, following the tree's changes (`reef serve`)
};

/// Writes the atlas: one HTML page, with a gallery of every track grouped by size class and family, and a viewer
/// that plays a track one record per tick. Self-contained, it needs no network and no other file.
void write_atlas_html(std::ostream& out, const AtlasContents& contents,
                      AtlasPage page = AtlasPage::self_contained);

/// The page's data as one JSON object: the speed bands, the catalogue, the fish kinds, the relations and every
/// track (records, shape, lint findings and facts), what a self-contained page holds.
void write_atlas_data(std::ostream& out, const AtlasContents& contents);

/// One track of the data, `contents.tracks[index]`, as the object the data holds for it.
void write_atlas_track(std::ostream& out, const AtlasContents& contents, std::size_t index);

}  // namespace reef::viz
