// reef list [big|small]: the track IDs of the app root's manifest (or the catalogue), one per line.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <reef/tracks/catalogue.hpp>

#include "tools/reef/app_root.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/track_source.hpp"
#include "tools/reef/tree_tracks.hpp"

namespace reef::cli {

namespace {

// Prints the track IDs of one size class or of both, taken from the tree that --root or the
// current folder leads to, or from a default TreeTracks when there is no tree.
void add_list_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("list", "Print the tracks: the track IDs of a size class, or of both");
  auto size = std::make_shared<std::string>();
  add_size_argument(*cmd, *size, "Size class: only its IDs, one per line");
  auto root = add_root_option(*cmd);
  cmd->footer(
      "With a size class each line is an ID; without one, each line is the size class, a tab and an ID.\n"
      "The IDs are the rows of the app root's designs/tracks.toml, read as the tool runs; in a tree\n"
      "without one (an app's shipped data) or outside any tree, the catalogue compiled into the tool.\n"
      "A --root given must be a folder.");
  // The count in this example is that of the compiled catalogue; a tree with its own manifest may
  // print another number of lines.
  set_examples(*cmd, "  reef list small | wc -l          " + std::to_string(catalogue(SizeClass::small).size()) +
                         "\n"
                         "  reef list | grep -w 30054        the ID in both folders");
  cmd->callback([size, root] {
    std::string why;
    std::error_code ec;
    // With the error code, a current folder that cannot be read gives an empty path instead of an
    // exception.
    const std::optional<std::string> tree = find_root(*root, std::filesystem::current_path(ec), why);
    // Finding no tree is an error only when a root was asked for.
    if (!root->empty() && !tree) usage_error("list", why);
    const TreeTracks listed = tree ? TreeTracks::of(*tree, "list") : TreeTracks();
    for (const SizeClass sc : sizes_named(*size)) {
      for (const std::int32_t id : listed.ids(sc)) {
        if (size->empty()) std::cout << size_class_name(sc) << '\t';
        std::cout << id << '\n';
      }
    }
  });
}

}  // namespace

REEF_COMMAND(25, add_list_command);

}  // namespace reef::cli
