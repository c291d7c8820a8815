// reef plot big|small ID...: an SVG picture of one or several tracks over the design space.
#include <fstream>
#include <iostream>
#include <vector>

#include "modules/loader.hpp"
#include "tools/reef/app_root.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/strict_number.hpp"
#include "tools/reef/track_source.hpp"
#include "tracks/track_library.hpp"
#include "viz/svg_plot.hpp"

namespace reef::cli {

namespace {

void add_plot_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("plot", "Draw tracks as SVG: the field to scale, y up, the path coloured by speed");
  auto size = std::make_shared<std::string>();
  auto ids = std::make_shared<std::vector<std::int64_t>>();
  auto out_path = std::make_shared<std::string>();
  cmd->add_option("size", *size, "Size class")->required()->check(CLI::IsMember({"big", "small"}));
  cmd->add_option("ids", *ids, "Track IDs; several are overlaid in distinct colours")->required()->check(
      decimal_in(1, kMaxId));
  cmd->add_option("--out", *out_path, "SVG file to write (default: standard output)");
  auto root = add_root_option(*cmd);
  set_examples(*cmd, "  reef plot small 10008 10010 --out u-turns.svg");
  cmd->callback([size, ids, out_path, root] {
    const SizeClass sc = *parse_size_class(*size);
    for (const std::int64_t id : *ids) require_catalogued("plot", sc, id);
    ModuleLoader loader(resolve_track_root(*root, "plot"));
    TrackLibrary library(loader);
    std::vector<viz::PlotTrack> tracks;
    for (std::int64_t id : *ids) {
      FoundTrack found = library.find(sc, id);
      if (!found) {
        std::cerr << why_not_found(found, sc, id).to_string() << '\n';
        exit_with(kExitProblems);
      }
      tracks.push_back({sc, id, std::move(found.track)});
    }
    if (out_path->empty()) {
      viz::write_plot_svg(std::cout, tracks);
      return;
    }
    std::ofstream file(*out_path, std::ios::binary);
    viz::write_plot_svg(file, tracks);
    file.close();
    if (!file) {
      usage_error("plot", "--out " + *out_path + ": could not be written");
    }
  });
}

}  // namespace

REEF_COMMAND(40, add_plot_command);

}  // namespace reef::cli
