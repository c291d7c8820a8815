// reef help [COMMAND]: the help of the tool, or of one command, as --help prints it.
#include <iostream>
#include <memory>
#include <string>

#include "tools/reef/commands.hpp"
#include "tools/reef/usage_messages.hpp"

namespace reef::cli {

namespace {

void add_help_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("help", "Print the help of the tool, or of one command (the same as its --help)");
  auto name = std::make_shared<std::string>();
  cmd->add_option("command", *name, "The command to explain");
  set_examples(*cmd,
               "  reef help                       the commands and what they share\n"
               "  reef help lint                  the options of reef lint");
  cmd->callback([&app, name] {
    if (name->empty()) {
      // Not app.help(): while a command runs, that is the running command's help.
      std::cout << app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
      return;
    }
    for (const CLI::App* sub : app.get_subcommands({})) {
      if (sub->get_name() == *name) {
        std::cout << sub->help("reef");
        return;
      }
    }
    std::cerr << unknown_command_message(app, *name) << '\n';
    exit_with(kExitUsage);
  });
}

}  // namespace

REEF_COMMAND(90, add_help_command);

}  // namespace reef::cli
