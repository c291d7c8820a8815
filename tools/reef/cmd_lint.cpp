// reef lint [--root DIR] [--verbose] [big|small [ID...]]: the shape rules over the tracks of a tree.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "authoring/lint.hpp"
#include "modules/loader.hpp"
#include "tools/reef/commands.hpp"
#include "tracks/track_library.hpp"

namespace reef::cli {

namespace {

struct Tally {
  int linted = 0, clean = 0, findings = 0, missing = 0, unreadable = 0;
};

void lint_one(TrackLibrary& library, SizeClass size, std::int32_t id, bool verbose, Tally& tally) {
  const FoundTrack found = library.find(size, id);
  if (!found) {
    if (found.load_error && found.load_error->kind == ErrorKind::not_found) {
      ++tally.missing;
      std::cout << size_class_name(size) << ' ' << id << ": missing: " << track_module_path(size, id) << '\n';
    } else if (found.load_error) {
      ++tally.unreadable;
      std::cout << size_class_name(size) << ' ' << id << ": unreadable: " << found.load_error->to_string() << '\n';
    } else {
      ++tally.missing;
      std::cout << size_class_name(size) << ' ' << id << ": not in the " << size_class_name(size) << " catalogue\n";
    }
    return;
  }
  const authoring::LintReport report = authoring::lint_track(size, id, found->points());
  ++tally.linted;
  tally.clean += report.clean() ? 1 : 0;
  tally.findings += static_cast<int>(report.finding_count());
  authoring::print_report(std::cout, report, verbose);
}

void add_lint_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("lint", "Check tracks against the shape rules; one line per finding, per track");
  auto root = std::make_shared<std::string>(default_root());
  auto size = std::make_shared<std::string>();
  auto ids = std::make_shared<std::vector<std::int32_t>>();
  auto verbose = std::make_shared<bool>(false);
  cmd->add_option("--root", *root, "The app's root folder")->capture_default_str();
  cmd->add_flag("--verbose,-v", *verbose, "Also show the stretches found in each track (clean ones too)");
  cmd->add_option("size", *size, "Size class: only its tracks")->check(CLI::IsMember({"big", "small"}));
  cmd->add_option("ids", *ids, "Track IDs: only these");
  cmd->callback([root, size, ids, verbose] {
    ModuleLoader loader(*root);
    TrackLibrary library(loader);
    Tally tally;
    for (const SizeClass sc : kSizeClasses) {
      if (!size->empty() && size_class_name(sc) != *size) continue;
      if (!ids->empty()) {
        for (const std::int32_t id : *ids) lint_one(library, sc, id, *verbose, tally);
        continue;
      }
      for (const std::int32_t id : catalogue(sc)) lint_one(library, sc, id, *verbose, tally);
    }
    std::cout << tally.linted << " tracks linted, " << tally.clean << " clean, " << tally.findings
              << (tally.findings == 1 ? " finding" : " findings");
    if (tally.missing != 0) std::cout << ", " << tally.missing << " missing";
    if (tally.unreadable != 0) std::cout << ", " << tally.unreadable << " unreadable";
    std::cout << '\n';
    if (tally.findings != 0 || tally.missing != 0 || tally.unreadable != 0) throw CLI::RuntimeError(1);
  });
}

}  // namespace

REEF_COMMAND(45, add_lint_command);

}  // namespace reef::cli
