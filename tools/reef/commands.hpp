#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace reef::cli {

/// The data shipped with the repository, used when a command is given no --root.
std::string default_root();

/// Adds one subcommand (its options and its callback) to the app. A callback signals failure by throwing
/// CLI::RuntimeError with the exit status.
using CommandAdder = void (*)(CLI::App& app);

/// Registers a subcommand from its own file; `order` sets where it stands in --help.
struct CommandRegistration {
  CommandRegistration(int order, CommandAdder adder);
};

/// Adds every registered subcommand, in order.
void add_registered_commands(CLI::App& app);

}  // namespace reef::cli

/// Registers `adder` as a subcommand of reef; put one in each cmd_<name>.cpp.
#define REEF_COMMAND(order, adder) \
  static const ::reef::cli::CommandRegistration reef_command_registration_##adder(order, adder)
