#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <reef/modules/result.hpp>

#include "tools/reef/atomic_file.hpp"

namespace reef::cli {

/// The exit statuses of every command, the one scheme a script can rely on.
inline constexpr int kExitOk = 0;        ///< done, nothing wrong
inline constexpr int kExitProblems = 1;  ///< the data has problems (they are printed), or the system failed the
                                         ///< work: out of memory, a full disk, a write that did not go through
inline constexpr int kExitUsage = 2;     ///< wrong use: unknown command or option, bad argument, no app root, a
                                         ///< place to write that cannot take a file, a program that is missing

/// Ends the running command with `status`; main turns it into the process's exit status.
[[noreturn]] void exit_with(int status);

/// Ends the running command with kExitUsage after printing "reef COMMAND: message" to standard error.
[[noreturn]] void usage_error(std::string_view command, std::string_view message);

/// Ends the running command with kExitProblems after printing `message` as a line of standard error.
[[noreturn]] void exit_problem(std::string_view message);

/// Ends the running command after "reef COMMAND: cannot write PATH: reason": with kExitUsage when the place cannot
/// take a file (`why` of kind invalid_path: a folder, a FIFO, a missing folder), else with kExitProblems.
[[noreturn]] void unwritable(std::string_view command, const Error& why);

/// The file `--out PATH` names, opened as a temporary beside it (AtomicFile) before any work is done, so that a
/// place that cannot take a file is refused at once and a FIFO is never opened; nothing when `path` is empty, for
/// standard output. Ends the command as unwritable.
std::optional<AtomicFile> open_out(std::string_view command, const std::string& path);

/// What `write` puts out goes to standard output when `file` is empty, else into the file, which replaces the old
/// one only once all of it reached the disk; the command ends as unwritable otherwise, the old file as it was.
void write_output(std::string_view command, std::optional<AtomicFile>& file,
                  const std::function<void(std::ostream&)>& write);

/// Moves a written file into place, or ends the command as unwritable.
void commit_out(std::string_view command, AtomicFile& file);

/// open_out and write_output on `path`, which is not empty.
void write_file(std::string_view command, const std::string& path, const std::function<void(std::ostream&)>& write);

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
