// reef dump MODULE_PATH: the value tree of one module as JSON.
#include <iostream>

#include <reef/modules/loader.hpp>

#include "tools/reef/app_root.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/json_output.hpp"

namespace reef::cli {

namespace {

void add_dump_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("dump", "Print a module's value tree as JSON (keys sorted)");
  auto path = std::make_shared<std::string>();
  cmd->add_option("module", *path, "Module path, e.g. res/GameReefHuntRes/config/toll/toll1_fish")->required();
  auto root = add_root_option(*cmd);
  cmd->footer(
      "A table with a list part alone prints as an array of its values; any other table as an object\n"
      "{\"keyed\": {...}}, with \"list\": [...] beside it when it has both parts. Integers print as numbers,\n"
      "texts as strings. The module prints as {\"module\": PATH, \"returns\": TABLE} or, for a module that sets\n"
      "globals, {\"module\": PATH, \"globals\": {NAME: TABLE}}.");
  set_examples(*cmd, "  reef dump distribution/ChannelConfig/PluginConfig");
  cmd->callback([path, root] {
    // A path the loader refuses before touching any file is a bad argument, not a problem of the data.
    if (const Status valid = check_module_path(*path); !valid) usage_error("dump", valid.error().to_string());
    ModuleLoader loader(resolve_root(*root, "dump"));
    const Result<ModuleResult> module = loader.load(*path);
    if (!module) exit_problem(module.error().to_string());
    print_json(std::cout, module_json(*module));
  });
}

}  // namespace

REEF_COMMAND(20, add_dump_command);

}  // namespace reef::cli
