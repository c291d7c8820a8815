// reef atlas: one self-contained HTML page with every track, and a viewer that swims a fish along each.
#include <iostream>
#include <optional>

#include <reef/modules/loader.hpp>

#include "tools/reef/app_root.hpp"
#include "tools/reef/atlas_contents.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/number_format.hpp"
#include "tools/reef/tree_tracks.hpp"
#include "tools/reef/visible_text.hpp"
#include "viz/atlas_html.hpp"

namespace reef::cli {

namespace {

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
    const viz::AtlasContents contents = gather_atlas_contents(loader, listed);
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
