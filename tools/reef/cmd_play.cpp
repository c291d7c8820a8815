// reef play big|small ID: a track's poses tick by tick, as a fish on it would take them.
#include <iostream>

#include "modules/loader.hpp"
#include "tools/reef/commands.hpp"
#include "tracks/pose_stepper.hpp"
#include "tracks/track_library.hpp"

namespace reef::cli {

namespace {

void add_play_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("play", "Print a track's poses tick by tick: tick, record, x, y, rotation, aux");
  auto size = std::make_shared<std::string>();
  auto id = std::make_shared<std::int64_t>();
  auto root = std::make_shared<std::string>(default_root());
  cmd->add_option("size", *size, "Size class")->required()->check(CLI::IsMember({"big", "small"}));
  cmd->add_option("id", *id, "Track ID")->required();
  cmd->add_option("--root", *root, "The app's root folder")->capture_default_str();
  cmd->callback([size, id, root] {
    ModuleLoader loader(*root);
    TrackLibrary library(loader);
    const FoundTrack found = library.find(*size, *id);
    if (!found) {
      std::cerr << "no track (" << *size << ", " << *id << ")";
      if (found.load_error) std::cerr << ": " << found.load_error->to_string();
      std::cerr << '\n';
      throw CLI::RuntimeError(1);
    }
    PoseStepper stepper(*found);
    std::cout << "tick\trecord\tx\ty\trotation\taux\n";
    std::size_t tick = 1;
    for (;;) {
      const TrackPoint& p = stepper.pose();
      std::cout << tick << '\t' << stepper.progress().record << '\t' << p.x << '\t' << p.y << '\t' << p.rotation
                << '\t' << p.aux << '\n';
      if (stepper.advance() == PoseStepper::Step::finished) break;
      ++tick;
    }
    std::cout << "finished after " << tick << " ticks\n";
  });
}

}  // namespace

REEF_COMMAND(30, add_play_command);

}  // namespace reef::cli
