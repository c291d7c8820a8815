/*
 * Gathers what the atlas page shows by walking the listed ids of each size class through one track
 * library. Each id ends up in one of three places: among the tracks with its notes, among the
 * problems with its error text, or among the missing by name. The fish kinds are loaded
 * afterwards, and a failure there or on a single track becomes text while the rest is still
 * gathered.
 */
#include "tools/reef/atlas_contents.hpp"

#include <optional>
#include <string>
#include <vector>

#include <reef/fish/fish_type_table.hpp>
#include <reef/tracks/track_library.hpp>

#include "authoring/track_notes.hpp"

namespace reef::cli {

namespace {

// The toll whose fish kinds the viewer offers; toll 1 is the one the game ships.
constexpr std::int32_t kAtlasToll = 1;

// What the lint finds on a track and how each of its stated facts stands, as the viewer lists them.
viz::AtlasNotes notes_of(SizeClass size, std::int32_t id, const TrackSet& track,
                         const std::vector<authoring::Facts>& facts, const authoring::TrackSource& source) {
  authoring::TrackNotes found = authoring::track_notes(size, id, track.points(), facts, source);
  viz::AtlasNotes notes;
  for (authoring::Finding& f : found.findings) notes.findings.push_back({f.record, f.rule, std::move(f.message)});
  // A fact that held gets record 0; only a failed one keeps the record it points to.
  for (authoring::FactOutcome& f : found.facts)
    notes.facts.push_back({std::move(f.says), f.held, std::move(f.found), f.held ? 0 : f.record});
  return notes;
}

}  // namespace

viz::AtlasContents gather_atlas_contents(ModuleLoader& loader, const TreeTracks& listed) {
  viz::AtlasContents contents;
  TrackLibrary library(loader, RecordPositions::dropped, listed.listing());
  const std::vector<authoring::Facts> facts = authoring::registered_facts();
  // Captures the library by reference, so it must not outlive this function; it hands out copies
  // of the points, or nothing when the track is not found.
  const authoring::TrackSource source = [&library](SizeClass size,
                                                   std::int32_t id) -> std::optional<std::vector<TrackPoint>> {
    const FoundTrack found = library.find(size, id);
    if (!found) return std::nullopt;
    return std::vector<TrackPoint>(found.track->points().begin(), found.track->points().end());
  };
  for (SizeClass size : kSizeClasses) {
    contents.listed[size == SizeClass::big ? 0 : 1] = listed.ids(size);
    for (std::int32_t id : listed.ids(size)) {
      FoundTrack found = library.find(size, id);
      const std::string name = std::string(size_class_name(size)) + ' ' + std::to_string(id);
      if (found) {
        // Notes come first because the next line moves the track away; pushing both together keeps
        // notes and tracks at matching indexes.
        contents.notes.push_back(notes_of(size, id, *found.track, facts, source));
        contents.tracks.push_back({size, id, std::move(found.track)});
      } else if (found.load_error && found.load_error->kind != ErrorKind::not_found) {
        contents.problems.push_back(name + ": " + found.load_error->to_string());
      } else {
        // Reached for a not_found error and also when the library gives no load error.
        contents.missing.push_back(name);
      }
    }
  }
  const Result<FishTypeTable> table = FishTypeTable::load(loader, kAtlasToll);
  if (table) {
    for (const FishType& kind : table->kinds())
      contents.kinds.push_back(
          {kind.kind(), {kind.hit_circles().begin(), kind.hit_circles().end()}, kind.is_big_fish()});
  } else {
    contents.kinds_note = table.error().to_string();
  }
  return contents;
}

}  // namespace reef::cli
