// reef plot big|small ID...: an SVG picture of one or several tracks over the design space.
#include <fstream>
#include <iostream>
#include <vector>

#include "modules/loader.hpp"
#include "tools/reef/commands.hpp"
#include "tracks/track_library.hpp"
#include "viz/svg_plot.hpp"

namespace reef::cli {

namespace {

void add_plot_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("plot", "Draw tracks as SVG: the field to scale, y up, the path coloured by speed");
  auto size = std::make_shared<std::string>();
  auto ids = std::make_shared<std::vector<std::int64_t>>();
  auto out_path = std::make_shared<std::string>();
  auto root = std::make_shared<std::string>(default_root());
  cmd->add_option("size", *size, "Size class")->required()->check(CLI::IsMember({"big", "small"}));
  cmd->add_option("ids", *ids, "Track IDs; several are overlaid in distinct colours")->required();
  cmd->add_option("--out", *out_path, "SVG file to write (default: standard output)");
  cmd->add_option("--root", *root, "The app's root folder")->capture_default_str();
  cmd->callback([size, ids, out_path, root] {
    ModuleLoader loader(*root);
    TrackLibrary library(loader);
    std::vector<viz::PlotTrack> tracks;
    for (std::int64_t id : *ids) {
      FoundTrack found = library.find(*size, id);
      if (!found) {
        std::cerr << "no track (" << *size << ", " << id << ")";
        if (found.load_error) std::cerr << ": " << found.load_error->to_string();
        std::cerr << '\n';
        throw CLI::RuntimeError(1);
      }
      tracks.push_back({*parse_size_class(*size), id, std::move(found.track)});
    }
    if (out_path->empty()) {
      viz::write_plot_svg(std::cout, tracks);
      return;
    }
    std::ofstream file(*out_path, std::ios::binary);
    viz::write_plot_svg(file, tracks);
    file.close();
    if (!file) {
      std::cerr << *out_path << ": could not be written\n";
      throw CLI::RuntimeError(1);
    }
  });
}

}  // namespace

REEF_COMMAND(40, add_plot_command);

}  // namespace reef::cli
