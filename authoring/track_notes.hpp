// What the shape rules and the stated facts say of one track, as a viewer lists them: each finding at its record,
// and each fact held or broken, a broken one at the record it names.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <reef/tracks/catalogue.hpp>
#include <reef/tracks/track_point.hpp>

#include "authoring/conformance.hpp"
#include "authoring/lint.hpp"

namespace reef::authoring {

/// One stated fact and whether the track keeps it.
struct FactOutcome {
  std::string says;
  bool held = true;
  std::string found;         ///< what was found, where it does not hold
  std::int32_t record = 0;   ///< the record where it breaks (or the one it names), 0 when it names none
  std::string file;          ///< the file that states it
};

/// The lint's findings and the facts' outcomes of one track.
struct TrackNotes {
  std::vector<Finding> findings;
  std::vector<FactOutcome> facts;
};

/// The record a text names first ("... record 57 at ..."), 0 when it names none ("records 5" names no one record).
std::int32_t record_named_in(std::string_view text) noexcept;

/// Lints `records`, the track (size, id), and checks each of `facts` that is about it; the other tracks a fact
/// relates it to come from `others`.
TrackNotes track_notes(SizeClass size, std::int32_t id, std::span<const TrackPoint> records,
                       std::span<const Facts> facts, const TrackSource& others);

}  // namespace reef::authoring
