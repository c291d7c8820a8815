#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>

namespace reef::cli {

/// "reef: unknown command 'chek'; did you mean 'check'?", or the list of commands when none is near.
std::string unknown_command_message(const CLI::App& app, std::string_view typed);

/// "reef: no command given; the commands are check, dump, ...".
std::string missing_command_message(const CLI::App& app);

/// What the parser could not place on the command line `argv`, said as the user typed it: the first word it did
/// not take, in the order given, as an unknown command, an unknown option (with the nearest one the command has)
/// or an argument too many. Empty when the parser left nothing over.
std::string leftover_message(const CLI::App& app, int argc, const char* const* argv);

/// Of the values the parser refused on the command line `argv`, the one typed first, as "--ticks: expected ...":
/// the parser checks options in the order they were made, not in the order they were given. Empty when every
/// value passes its checks.
std::string first_refused_value(CLI::App& app, int argc, const char* const* argv);

}  // namespace reef::cli
