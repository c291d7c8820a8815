// reef dump MODULE_PATH: the value tree of one module as JSON.
#include <iostream>

#include "modules/loader.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/json_writer.hpp"

namespace reef::cli {

namespace {

void add_dump_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("dump", "Print a module's value tree as JSON (keys sorted)");
  auto path = std::make_shared<std::string>();
  auto root = std::make_shared<std::string>(default_root());
  cmd->add_option("module", *path, "Module path, e.g. res/GameReefHuntRes/config/toll/toll1_fish")->required();
  cmd->add_option("--root", *root, "The app's root folder")->capture_default_str();
  cmd->callback([path, root] {
    ModuleLoader loader(*root);
    const Result<ModuleResult> module = loader.load(*path);
    if (!module) {
      std::cerr << module.error().to_string() << '\n';
      throw CLI::RuntimeError(1);
    }
    write_json(std::cout, *module);
  });
}

}  // namespace

REEF_COMMAND(20, add_dump_command);

}  // namespace reef::cli
