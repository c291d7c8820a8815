#pragma once

#include <string>

namespace reef::bench {

/// The text of a track module of `records` records in the shipped layout, with believable numbers: about 105 KB
/// for 4,700 records, like the largest shipped track.
std::string synthetic_track_module(int records);

}  // namespace reef::bench
