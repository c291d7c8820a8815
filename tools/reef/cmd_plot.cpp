// reef plot big|small ID...: an SVG picture of one or several tracks over the design space, or a PNG of it.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "tools/reef/app_root.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/track_source.hpp"
#include "viz/svg_plot.hpp"
#include "viz/svg_to_png.hpp"

namespace reef::cli {

namespace {

enum class PictureFormat { svg, png };

// The form of the picture, from the extension of the file it goes to; none other is written.
PictureFormat format_of(const std::string& out_path) {
  std::string ext = std::filesystem::path(out_path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".svg") return PictureFormat::svg;
  if (ext == ".png") return PictureFormat::png;
  usage_error("plot", "--out " + out_path + ": the picture is written as SVG (.svg) or PNG (.png)");
}

// The rasterizer on PATH, or the end of the command with what to install: asking for a PNG without one is wrong
// use, as asking for a format the tool does not write.
std::string rasterizer() {
  const char* path = std::getenv("PATH");
  std::string program = viz::find_program(viz::kRasterizer, path ? path : "");
  if (program.empty()) {
    usage_error("plot", "a PNG needs " + std::string(viz::kRasterizer) + ", which is not on PATH; install it "
                "('apt-get install " + std::string(viz::kRasterizerPackage) + "') or write the picture as .svg");
  }
  return program;
}

void add_plot_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("plot", "Draw tracks as SVG: the field to scale, y up, the path coloured by speed");
  auto size = std::make_shared<std::string>();
  auto ids = std::make_shared<std::vector<std::int64_t>>();
  auto out_path = std::make_shared<std::string>();
  add_size_argument(*cmd, *size, "Size class")->required();
  add_id_argument(*cmd, "ids", *ids, "Track IDs; several are overlaid in distinct colours")->required();
  cmd->add_option("--out", *out_path,
                  "File to write, .svg, or .png through rsvg-convert (default: SVG to standard output)");
  auto root = add_root_option(*cmd);
  set_examples(*cmd, "  reef plot small 10008 10010 --out u-turns.svg\n  reef plot big 10014 --out 10014.png");
  cmd->callback([size, ids, out_path, root] {
    // Refused before anything is read: a wrong name or place is a wrong use, and a missing rasterizer is no news
    // later.
    const PictureFormat format = out_path->empty() ? PictureFormat::svg : format_of(*out_path);
    const std::string program = format == PictureFormat::png ? rasterizer() : std::string();
    std::optional<AtomicFile> out = open_out("plot", *out_path);
    std::vector<viz::PlotTrack> tracks;
    for (NamedTrack& t : read_named_tracks(*parse_size_class(*size), *ids, *root, "plot"))
      tracks.push_back({t.size, t.id, std::move(t.track)});
    if (format == PictureFormat::svg) {
      write_output("plot", out, [&tracks](std::ostream& svg) { viz::write_plot_svg(svg, tracks); });
      return;
    }
    std::ostringstream svg;
    viz::write_plot_svg(svg, tracks);
    const Result<std::string> png = viz::render_png(svg.str(), program);
    if (!png) exit_problem("reef plot: " + png.error().to_string());
    write_output("plot", out, [&png](std::ostream& picture) { picture << *png; });
  });
}

}  // namespace

REEF_COMMAND(40, add_plot_command);

}  // namespace reef::cli
