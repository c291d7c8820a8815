#pragma once

#include <simdjson.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include <reef/modules/reader.hpp>
#include <reef/tracks/track_set.hpp>

#include "bench/bench_data.hpp"

namespace reef::bench {

/// The whole load of `tracks` the way the runtime does it: a new ModuleLoader and TrackLibrary over the shipped
/// data, each track found (module read, value tree, TrackSet), its records read the way `records` says. Empty, or
/// what went wrong first.
std::string full_load_ours(std::span<const TrackKey> tracks, RecordPath records = RecordPath::vector);

/// The same work through simdjson: a new on-demand parser, each JSON copy under `json_folder` loaded whole and
/// read, each TrackSet kept by its pair as the library keeps them. Empty, or what went wrong first.
std::string full_load_simdjson(std::span<const TrackKey> tracks, const std::filesystem::path& json_folder);

/// simdjson's on-demand reading of one JSON copy: an array of records, each an array of exactly four integers that
/// fit in 32 bits, checked as strictly as TrackSet::from_table checks the value tree. Nothing when it is not one.
std::shared_ptr<const TrackSet> track_from_json(simdjson::ondemand::parser& parser,
                                                const simdjson::padded_string& json);

}  // namespace reef::bench
