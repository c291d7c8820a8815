#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>

namespace reef::cli {

/// "reef: unknown command 'chek'; did you mean 'check'?", or the list of commands when none is near.
std::string unknown_command_message(const CLI::App& app, std::string_view typed);

/// "reef: no command given; the commands are check, dump, ...".
std::string missing_command_message(const CLI::App& app);

/// What to say of the command line `argv` that the parser refused with `error`: its first fault in the order
/// typed, as an unknown command or option (with the nearest one there is), an argument too many, a value refused
/// ("reef simulate: --ticks: expected ...") or a missing command, followed by where to read the usage.
std::string misuse_message(CLI::App& app, const CLI::ParseError& error, int argc, const char* const* argv);

}  // namespace reef::cli
