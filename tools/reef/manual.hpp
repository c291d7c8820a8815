#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string_view>

namespace reef::cli {

/// The exit statuses, as --help, the man page and the README state them.
inline constexpr std::string_view kExitStatusText =
    "Exit status, the same for every command:\n"
    "  0  done, no problems\n"
    "  1  problems found in the data (each is printed; atlas still writes its page), or the\n"
    "     system failed the work: out of memory, a full disk, standard output or a file that\n"
    "     could not be written whole\n"
    "  2  wrong use: an unknown command or option, a bad argument (an unlisted track or design, a\n"
    "     number that is not plain decimal), an --out that names a folder, FIFO, device or missing\n"
    "     folder, a missing program (rsvg-convert for a PNG), or no app root";

/// How the commands find the app root, for --help and the man page.
inline constexpr std::string_view kRootText =
    "The app root is --root DIR, else $REEF_ROOT, else the nearest folder at or above the current one\n"
    "that holds res/GameReefHuntRes. Colour is used only on a terminal and never when NO_COLOR is set,\n"
    "unless --color always or never says otherwise.";

/// Writes the man page of `app` (the reef tool) in roff: its commands with the help each prints, the exit
/// statuses and the environment.
void write_man_page(std::ostream& out, const CLI::App& app, std::string_view version);

/// Writes a bash completion script for `app`: commands, each command's options, size classes and --format values.
void write_bash_completion(std::ostream& out, const CLI::App& app);

}  // namespace reef::cli
