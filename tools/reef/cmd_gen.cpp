// reef gen [big|small [ID...]] [--root DIR] [--out DIR]: writes the track modules of the designed tracks.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "authoring/design_data.hpp"
#include "authoring/file_text.hpp"
#include "authoring/registry.hpp"
#include "authoring/track_manifest.hpp"
#include "authoring/writer.hpp"
#include "tools/reef/app_root.hpp"
#include "tools/reef/atomic_file.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/number_format.hpp"
#include "tools/reef/progress_meter.hpp"
#include "tools/reef/track_source.hpp"
#include "tools/reef/tree_tracks.hpp"
#include "tools/reef/visible_text.hpp"

namespace reef::cli {

namespace {

namespace fs = std::filesystem;

// What became of one module.
enum class Outcome { unchanged, written, replaced, failed };

// Writes one module whole or not at all (AtomicFile), and leaves a module with the same bytes alone, so its time
// stamp says when it last changed.
Outcome generate(const std::string& root, SizeClass size, std::int32_t id, ProgressMeter& meter) {
  const Result<std::string> text = authoring::generated_module(size, id);
  if (!text) {
    meter.clear();
    std::cerr << visible(text.error().to_string()) << '\n';
    return Outcome::failed;
  }
  const fs::path file = authoring::track_file(root, size, id).lexically_normal();
  const std::optional<std::string> old = authoring::regular_file_text(file);
  if (old == *text) return Outcome::unchanged;
  const auto fail = [&file, &meter](const std::string& why) {
    meter.clear();
    std::cerr << "reef gen: cannot write " << visible(file.string()) << ": " << visible(why) << '\n';
    return Outcome::failed;
  };
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return fail("cannot create its folder: " + ec.message());
  Result<AtomicFile> out = AtomicFile::create(file);
  if (!out) return fail(out.error().message);
  if (const Status written = out->write(*text); !written) return fail(written.error().message);
  if (const Status committed = out->commit(); !committed) return fail(committed.error().message);
  meter.clear();
  std::cout << (old ? "replaced " : "wrote ") << visible(file.string()) << std::endl;  // said as it happens
  return old ? Outcome::replaced : Outcome::written;
}

void add_gen_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("gen", "Generate the track modules of the designed tracks (all, or those named)");
  auto out = std::make_shared<std::string>();
  auto size = std::make_shared<std::string>();
  auto ids = std::make_shared<std::vector<std::int32_t>>();
  auto root_option = add_root_option(*cmd);
  cmd->add_option("--out", *out,
                  "Write the modules under DIR instead of the app root, in the folders they have there "
                  "(res/GameReefHuntRes/config/track/...)")
      ->type_name("DIR");
  add_size_argument(*cmd, *size, "Size class: only its designs");
  add_id_argument(*cmd, "ids", *ids, "Track IDs: only these designs");
  set_examples(*cmd,
               "  reef gen                        every track module of the app root from its design\n"
               "  reef gen small 101 --out /tmp/t one module, written beside the repository");
  cmd->callback([out, root_option, size, ids] {
    std::error_code ec;
    if (!out->empty() && !fs::is_directory(*out, ec)) {
      usage_error("gen", "--out '" + *out + "' is not a folder");
    }
    // The designs are data of the app root (its manifest names the tracks and their design files), read there
    // wherever the modules are written; the tool holds no designs of its own.
    const std::string tree = resolve_root(*root_option, "gen");
    const TreeTracks listed = TreeTracks::of(tree, "gen");
    if (listed.from() != TrackList::manifest) {
      usage_error("gen", "no " + std::string(authoring::manifest::kFile) + " under the root '" + tree +
                             "', so no designs to make modules from (a tree of designs holds designs/ beside res/)");
    }
    const std::string root = out->empty() ? tree : *out;
    std::vector<std::pair<SizeClass, std::int32_t>> todo;
    for (const SizeClass sc : sizes_named(*size)) {
      if (ids->empty()) {
        for (const std::int32_t id : listed.ids(sc)) todo.emplace_back(sc, id);
        continue;
      }
      // Asking for a track the manifest does not list is wrong use, said before anything is written.
      for (const std::int32_t id : *ids) {
        require_listed(listed, "gen", sc, id);
        todo.emplace_back(sc, id);
      }
    }
    std::size_t count[4] = {};
    {
      ProgressMeter meter("gen", "tracks", todo.size());
      for (std::size_t done = 0; done < todo.size(); ++done) {
        ++count[static_cast<std::size_t>(generate(root, todo[done].first, todo[done].second, meter))];
        meter.update(done + 1);
      }
    }
    const std::size_t failed = count[static_cast<std::size_t>(Outcome::failed)];
    std::cout << "generated " << todo.size() - failed << " of " << counted(todo.size(), "track") << " under "
              << visible(root) << ": " << count[static_cast<std::size_t>(Outcome::replaced)] << " replaced, "
              << count[static_cast<std::size_t>(Outcome::written)] << " new, "
              << count[static_cast<std::size_t>(Outcome::unchanged)] << " unchanged";
    if (failed != 0) std::cout << ", " << failed << " not written (the old file left as it was)";
    std::cout << '\n';
    if (failed != 0) exit_with(kExitProblems);
  });
}

}  // namespace

REEF_COMMAND(40, add_gen_command);

}  // namespace reef::cli
