// A track module is read into a TrackSet whole, or refused with an error naming where it went wrong.
#include <cstdlib>
#include <string_view>

#include <reef/modules/reader.hpp>
#include <reef/tracks/pose_stepper.hpp>
#include <reef/tracks/track_set.hpp>

#include "fuzz/fuzz_target.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto module = reef::read_module("res/GameReefHuntRes/config/track/small/101", text);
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
