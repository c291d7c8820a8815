// reef atlas: one self-contained HTML page with every track, and a viewer that swims a fish along each.
#include <iostream>
#include <optional>

#include <reef/fish/fish_type_table.hpp>
#include <reef/modules/loader.hpp>
#include <reef/tracks/track_library.hpp>

#include "authoring/conformance.hpp"
#include "authoring/lint.hpp"
#include "tools/reef/app_root.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/number_format.hpp"
#include "tools/reef/tree_tracks.hpp"
#include "tools/reef/visible_text.hpp"
#include "viz/atlas_html.hpp"

namespace reef::cli {

namespace {

// The toll whose fish kinds the viewer offers; toll 1 is the one the game ships.
constexpr std::int32_t kAtlasToll = 1;

// What the lint finds on a track and how each of its stated facts stands, as the viewer lists them.
viz::AtlasNotes notes_of(SizeClass size, std::int32_t id, const TrackSet& track,
                         const std::vector<authoring::Facts>& facts, const authoring::TrackSource& source) {
  viz::AtlasNotes notes;
  for (const authoring::Finding& f : authoring::lint_track(size, id, track.points()).findings)
    notes.findings.push_back({f.record, f.rule, f.message});
  for (const authoring::Facts& set : facts) {
    if (set.size() != size || set.id() != id) continue;
    for (const authoring::Facts::Fact& fact : set.facts()) {
      viz::AtlasFact shown{fact.says, true, {}, 0};
      if (const std::optional<std::string> found = fact.check(track.points(), source)) {
        shown.held = false;
        shown.found = *found;
        shown.record = viz::record_named_in(*found);
        if (shown.record == 0) shown.record = viz::record_named_in(fact.says);
      }
      notes.facts.push_back(std::move(shown));
    }
  }
  return notes;
}

viz::AtlasContents gather(ModuleLoader& loader, const TreeTracks& listed) {
  viz::AtlasContents contents;
  TrackLibrary library(loader, RecordPositions::dropped, listed.listing());
  const std::vector<authoring::Facts> facts = authoring::registered_facts();
  const authoring::TrackSource source = [&library](SizeClass size,
                                                   std::int32_t id) -> std::optional<std::vector<TrackPoint>> {
    const FoundTrack found = library.find(size, id);
    if (!found) return std::nullopt;
    return std::vector<TrackPoint>(found.track->points().begin(), found.track->points().end());
  };
  for (SizeClass size : kSizeClasses) {
    for (std::int32_t id : listed.ids(size)) {
      FoundTrack found = library.find(size, id);
      const std::string name = std::string(size_class_name(size)) + ' ' + std::to_string(id);
      if (found) {
        contents.notes.push_back(notes_of(size, id, *found.track, facts, source));
        contents.tracks.push_back({size, id, std::move(found.track)});
      } else if (found.load_error && found.load_error->kind != ErrorKind::not_found) {
        contents.problems.push_back(name + ": " + found.load_error->to_string());
      } else {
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

void add_atlas_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("atlas", "Write an HTML page of every track with a fish that swims along each");
  auto out_path = std::make_shared<std::string>();
  cmd->add_option("--out", *out_path, "HTML file to write (default: standard output)");
  auto root = add_root_option(*cmd);
  set_examples(*cmd, "  reef atlas --out atlas.html && xdg-open atlas.html");
  cmd->callback([out_path, root] {
    const std::string tree = resolve_track_root(*root, "atlas");
    // The tracks, their groups, the facts and the relations the page shows are the same tree's.
    const TreeTracks listed = TreeTracks::of(tree, "atlas");
    ModuleLoader loader(tree);
    std::optional<AtomicFile> out = open_out("atlas", *out_path);  // before the work: a wrong place is said at once
    const viz::AtlasContents contents = gather(loader, listed);
    std::cerr << "atlas: " << counted(contents.tracks.size(), "track") << ", " << contents.missing.size()
              << " not written yet, " << contents.problems.size() << " unreadable; "
              << counted(contents.kinds.size(), "fish kind") << '\n';
    for (const std::string& problem : contents.problems) std::cerr << visible(problem) << '\n';
    if (!contents.kinds_note.empty()) std::cerr << "no hit circles: " << visible(contents.kinds_note) << '\n';
    write_output("atlas", out, [&contents](std::ostream& html) { viz::write_atlas_html(html, contents); });
    // The page shows what could be read; what could not is a problem of the data all the same.
    if (!contents.problems.empty() || !contents.kinds_note.empty()) exit_with(kExitProblems);
  });
}

}  // namespace

REEF_COMMAND(50, add_atlas_command);

}  // namespace reef::cli
