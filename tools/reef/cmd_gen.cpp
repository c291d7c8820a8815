// reef gen [--out DIR] [big|small [ID...]]: writes the track modules of the designed tracks.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "authoring/registry.hpp"
#include "authoring/writer.hpp"
#include "tools/reef/app_root.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/progress_meter.hpp"
#include "tools/reef/track_source.hpp"

namespace reef::cli {

namespace {

void add_gen_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("gen", "Generate the track modules of the designed tracks (all, or those named)");
  auto out = std::make_shared<std::string>();
  auto size = std::make_shared<std::string>();
  auto ids = std::make_shared<std::vector<std::int32_t>>();
  cmd->add_option("--out", *out,
                  "Root folder to write res/GameReefHuntRes/config/track/... under (default: the app root, found as "
                  "the other commands find it)")
      ->type_name("DIR");
  add_size_argument(*cmd, *size, "Size class: only its designs");
  add_id_argument(*cmd, "ids", *ids, "Track IDs: only these designs");
  set_examples(*cmd,
               "  reef gen                        every track module of the app root from its design\n"
               "  reef gen small 101 --out /tmp/t one module, written beside the repository");
  cmd->callback([out, size, ids] {
    const std::string root = resolve_root(*out, "gen");
    std::vector<std::pair<SizeClass, std::int32_t>> todo;
    for (const SizeClass sc : sizes_named(*size)) {
      if (ids->empty()) {
        for (const auto& d : authoring::designs(sc)) todo.emplace_back(d.size, d.id);
      } else {
        for (const std::int32_t id : *ids) todo.emplace_back(sc, id);
      }
    }
    int failed = 0;
    {
      ProgressMeter meter("gen", "tracks", todo.size());
      for (std::size_t done = 0; done < todo.size(); ++done) {
        const Status s = authoring::generate_track(root, todo[done].first, todo[done].second);
        if (!s) {
          meter.clear();
          std::cerr << s.error().message << '\n';
          ++failed;
        }
        meter.update(done + 1);
      }
    }
    std::cout << "generated " << todo.size() - static_cast<std::size_t>(failed) << " of " << todo.size()
              << " tracks under " << root << '\n';
    if (failed != 0) exit_with(kExitProblems);
  });
}

}  // namespace

REEF_COMMAND(40, add_gen_command);

}  // namespace reef::cli
