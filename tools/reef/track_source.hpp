#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modules/loader.hpp"
#include "tracks/track_library.hpp"

namespace reef::cli {

/// A track as the reports name it: the track found (or why there is none), its module path, and where each of
/// its records stands in the module, so that a finding about record 6 points at record 6's line.
struct TrackSource {
  SizeClass size = SizeClass::big;
  std::int32_t id = 0;
  FoundTrack found;
  std::string module;
  std::vector<SourcePos> record_pos;  ///< entry k is record k + 1; empty when the module could not be read

  /// Where record `number` (from 1) stands, or 0:0 when unknown.
  SourcePos pos_of(std::int64_t number) const noexcept;
};

/// Ends the command with kExitUsage unless the catalogue of `size` lists `id`: asking for an unlisted pair is
/// wrong use, not a problem of the data.
void require_catalogued(std::string_view command, SizeClass size, std::int64_t id);

/// Why a catalogued track was not found: the loader's error, or "missing track module" when there is no file.
Error why_not_found(const FoundTrack& found, SizeClass size, std::int64_t id);

/// The track a command works on, as given on its command line: `big|small ID`.
struct TrackArguments {
  std::string size;
  std::int64_t id = 0;
};

/// Adds the positionals `size` (big or small) and `id` (a plain decimal ID) to a command.
std::shared_ptr<TrackArguments> add_track_arguments(CLI::App& cmd);

/// The track the arguments name, read under the app root found from `root_option`. Ends the command with
/// kExitUsage for a pair the catalogue does not list or a root without tracks, and with kExitProblems, after
/// saying why, when the track's module is missing or cannot be read.
std::shared_ptr<const TrackSet> find_named_track(const TrackArguments& track, const std::string& root_option,
                                                 std::string_view command);

/// Finds the track through `library` and reads the positions of its records from the module's value tree, which
/// is dropped again afterwards unless the loader kept it already.
TrackSource load_track_source(ModuleLoader& loader, TrackLibrary& library, SizeClass size, std::int32_t id);

}  // namespace reef::cli
