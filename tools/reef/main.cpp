// reef: the command-line tool of the configuration side. Each subcommand lives in a cmd_<name>.cpp of its own
// and registers itself with REEF_COMMAND.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <utility>
#include <vector>

#include "tools/reef/commands.hpp"

namespace reef::cli {
namespace {

std::vector<std::pair<int, CommandAdder>>& registry() {
  static std::vector<std::pair<int, CommandAdder>> adders;
  return adders;
}

}  // namespace

std::string default_root() { return REEF_DEFAULT_ROOT; }

CommandRegistration::CommandRegistration(int order, CommandAdder adder) { registry().emplace_back(order, adder); }

void add_registered_commands(CLI::App& app) {
  auto& adders = registry();
  std::stable_sort(adders.begin(), adders.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : adders) entry.second(app);
}

}  // namespace reef::cli

int main(int argc, char** argv) {
  CLI::App app{"reef: read, check and explore the game's configuration modules"};
  app.require_subcommand(1);
  reef::cli::add_registered_commands(app);
  CLI11_PARSE(app, argc, argv);
  return 0;
}
