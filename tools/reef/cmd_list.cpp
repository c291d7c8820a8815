// reef list [big|small]: the catalogue of track IDs, one per line, the IDs a lookup finds a track under.
#include <iostream>
#include <string>

#include <reef/tracks/catalogue.hpp>

#include "tools/reef/app_root.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/track_source.hpp"

namespace reef::cli {

namespace {

void add_list_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("list", "Print the catalogue: the track IDs of a size class, or of both");
  auto size = std::make_shared<std::string>();
  add_size_argument(*cmd, *size, "Size class: only its IDs, one per line");
  auto root = add_root_option(*cmd);
  cmd->footer(
      "With a size class each line is an ID; without one, each line is the size class, a tab and an ID.\n"
      "The catalogue is the tool's own, the same for every app root; a --root given must be a folder.");
  set_examples(*cmd, "  reef list small | wc -l          " + std::to_string(catalogue(SizeClass::small).size()) +
                         "\n"
                         "  reef list | grep -w 30054        the ID in both folders");
  cmd->callback([size, root] {
    if (!root->empty()) resolve_root(*root, "list");
    for (const SizeClass sc : sizes_named(*size)) {
      for (const std::int32_t id : catalogue(sc)) {
        if (size->empty()) std::cout << size_class_name(sc) << '\t';
        std::cout << id << '\n';
      }
    }
  });
}

}  // namespace

REEF_COMMAND(25, add_list_command);

}  // namespace reef::cli
