#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace reef::cli {

/// The folder under the app's root that marks a root: every app root holds it.
inline constexpr std::string_view kRootMarker = "res/GameReefHuntRes";

/// Adds `--root DIR` to a command; the string stays empty when the option is not given.
std::shared_ptr<std::string> add_root_option(CLI::App& cmd);

/// The app root to work on: `given` (--root) when not empty, else the environment variable REEF_ROOT when set
/// and not empty, else the nearest folder at or above `start` that holds res/GameReefHuntRes, written relative
/// to `start` ("." or "../.."). Nothing when none of them names a folder; `why` then says what was tried.
std::optional<std::string> find_root(const std::string& given, const std::filesystem::path& start, std::string& why);

/// find_root from the current folder, ending the command with kExitUsage when there is no root.
std::string resolve_root(const std::string& given, std::string_view command);

/// Whether the root holds at least one track module in either track folder.
bool holds_track_modules(const std::filesystem::path& root);

/// resolve_root for a command that reads tracks: a root without a single track module is the wrong root, and the
/// command ends with kExitUsage rather than report every catalogued track missing.
std::string resolve_track_root(const std::string& given, std::string_view command);

}  // namespace reef::cli
