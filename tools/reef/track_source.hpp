#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <reef/modules/loader.hpp>
#include <reef/tracks/track_library.hpp>

#include "tools/reef/commands.hpp"
#include "tools/reef/output_format.hpp"
#include "tools/reef/strict_number.hpp"

namespace reef::cli {

/// A track as the reports name it: the track found (or why there is none, its module path, and where its records
/// stand), so that a finding about record 6 points at record 6's line.
struct TrackSource {
  SizeClass size = SizeClass::big;
  std::int32_t id = 0;
  FoundTrack found;  ///< with the record positions, from a library that keeps them
  std::string module;

  /// Where record `number` (from 1) stands, or 0:0 when unknown.
  SourcePos pos_of(std::int64_t number) const noexcept;
};

/// Why a catalogued track was not found: the loader's error, or "missing track module" when there is no file.
Error why_not_found(const FoundTrack& found, SizeClass size, std::int64_t id);

/// Adds the positional `size` (big or small) to a command; `help` says what naming one does.
CLI::Option* add_size_argument(CLI::App& cmd, std::string& size, const std::string& help);

/// The size classes an optional `size` argument names: both, big first, when it is not given.
std::vector<SizeClass> sizes_named(const std::string& size);

/// Adds the positional `name`: one track ID, or several into a vector, each a plain decimal.
template <class Ids>
CLI::Option* add_id_argument(CLI::App& cmd, const std::string& name, Ids& ids, const std::string& help) {
  return cmd.add_option(name, ids, help)->check(decimal_in(1, kMaxId));
}

/// A track named on a command line and read.
struct NamedTrack {
  SizeClass size = SizeClass::big;
  std::int64_t id = 0;
  std::string module;
  std::shared_ptr<const TrackSet> track;
};

/// The tracks `ids` of `size`, in the order given, read under the app root found from `root_option`. Ends the
/// command with kExitUsage for an ID the root's tracks (TreeTracks) do not list (before any module is read) or a
/// root without tracks, and with kExitProblems, after saying why, at the first track whose module is missing or unreadable.
std::vector<NamedTrack> read_named_tracks(SizeClass size, const std::vector<std::int64_t>& ids,
                                          const std::string& root_option, std::string_view command);

/// What a command on one track does with it, read, in the output format asked for.
using TrackCommand = std::function<void(const NamedTrack& track, OutputFormat format)>;

/// Adds the subcommand `name big|small ID [--root DIR] [--format text|json]`, which reads the track named, or
/// ends as read_named_tracks does, and hands it to `run`.
void add_track_command(CLI::App& app, const std::string& name, const std::string& description,
                       std::string_view examples, TrackCommand run);

/// Registers a command on one track, added by add_track_command; put one in the command's cmd_<name>.cpp.
struct TrackCommandRegistration : CommandRegistration {
  TrackCommandRegistration(int order, std::string name, std::string description, std::string examples, TrackCommand run)
      : CommandRegistration(order, [=](CLI::App& app) { add_track_command(app, name, description, examples, run); }) {}
};

/// Finds the track through `library`, which keeps record positions (RecordPositions::kept) for the places of
/// the reports.
TrackSource load_track_source(TrackLibrary& library, SizeClass size, std::int32_t id);

}  // namespace reef::cli
