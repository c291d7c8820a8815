#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace reef::cli {

/// The exit statuses of every command, the one scheme a script can rely on.
inline constexpr int kExitOk = 0;        ///< done, nothing wrong
inline constexpr int kExitProblems = 1;  ///< the data has problems (they are printed)
inline constexpr int kExitUsage = 2;     ///< wrong use: unknown command or option, bad argument, no app root

/// Ends the running command with `status`; main turns it into the process's exit status.
[[noreturn]] void exit_with(int status);

/// Ends the running command with kExitUsage after printing "reef COMMAND: message" to standard error.
[[noreturn]] void usage_error(std::string_view command, std::string_view message);

/// Ends the running command with kExitProblems after printing `message` as a line of standard error.
[[noreturn]] void exit_problem(std::string_view message);

/// Ends the running command with kExitUsage: the file `--out PATH` names cannot be written, a wrong place given.
[[noreturn]] void unwritable_out(std::string_view command, const std::string& out_path);

/// What `write` puts out goes to standard output when `out_path` is empty, else to that file, which ends the
/// command as unwritable_out when it cannot be written.
void write_output(std::string_view command, const std::string& out_path,
                  const std::function<void(std::ostream&)>& write);

/// Adds one subcommand (its options and its callback) to the app. A callback ends with a status other than
/// kExitOk through exit_with or usage_error.
using CommandAdder = std::function<void(CLI::App& app)>;

/// Registers a subcommand from its own file; `order` sets where it stands in --help. A command on one track
/// registers through a TrackCommandRegistration (track_source.hpp), any other through REEF_COMMAND.
struct CommandRegistration {
  CommandRegistration(int order, CommandAdder adder);
};

/// Adds every registered subcommand, in order.
void add_registered_commands(CLI::App& app);

/// Sets the last lines of a command's --help: one or more examples, each a command line and what it does.
void set_examples(CLI::App& cmd, std::string_view examples);

}  // namespace reef::cli

/// Registers `adder` as a subcommand of reef; put one in each cmd_<name>.cpp.
#define REEF_COMMAND(order, adder) \
  static const ::reef::cli::CommandRegistration reef_command_registration_##adder(order, adder)
