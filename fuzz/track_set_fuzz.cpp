// A track module is read into a TrackSet whole, or refused with an error naming where it went wrong; read from the
// text as the library reads a file (a module of records alone straight into its track, by either kernels), it
// gives the same records or the same error.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include <reef/modules/reader.hpp>
#include <reef/tracks/pose_stepper.hpp>
#include <reef/tracks/track_set.hpp>

#include "fuzz/fuzz_target.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kPath = "res/GameReefHuntRes/config/track/small/101";
  const auto module = reef::read_module(kPath, text);
  for (const reef::RecordPath path : {reef::RecordPath::vector, reef::RecordPath::plain}) {
    reef::ReaderLimits limits;
    limits.records = path;
    const auto read = reef::TrackSet::from_text(kPath, text, limits);
    if (!module) {
      if (read || read.error().to_string() != module.error().to_string()) std::abort();
    } else if (module->returned()) {
      const auto tree = reef::TrackSet::from_table(*module->returned());
      if (read.has_value() != tree.has_value()) std::abort();
      if (read ? !std::ranges::equal(read->points(), tree->points()) : read.error().to_string() != tree.error().to_string()) {
        std::abort();
      }
    } else if (read) {
      std::abort();
    }
  }
  if (!module || !module->returned()) return 0;
  const auto track = reef::TrackSet::from_table(*module->returned());
  if (!track) {
    if (track.error().module.empty()) std::abort();
    return 0;
  }
  if (track->size() != module->returned()->size() || track->size() == 0) std::abort();
  reef::PoseStepper stepper(*track);
  std::size_t ticks = 1;
  while (stepper.advance() == reef::PoseStepper::Step::moved) ++ticks;
  if (ticks != track->size() || stepper.pose() != track->back()) std::abort();
  return 0;
}
