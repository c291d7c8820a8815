#pragma once

#include <string>

#include "tracks/track_shape.hpp"

// What a track's summary says where a stretch is missing, the same in `reef track` and in the atlas.
namespace reef::viz {

/// Why a track has no lead-in: "it starts on a circle inside the field", "it turns in place from record 1", ...
std::string why_no_lead_in(const TrackShape& shape);

/// Why a track has no lead-out: "a track of one record" or "the lead-in runs to the end".
std::string why_no_lead_out(const TrackShape& shape);

}  // namespace reef::viz
