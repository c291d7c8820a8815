// Any POINT_INFO text parses to at least one circle with a radius that is not negative, or is refused.
#include <cstdlib>
#include <string_view>

#include <reef/fish/hit_circle.hpp>

#include "fuzz/fuzz_target.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto circles = reef::parse_point_info(text);
  if (!circles) return 0;
  if (circles->empty()) std::abort();
  for (const reef::HitCircle& c : *circles) {
    if (c.radius < 0) std::abort();
  }
  const auto placed = reef::place_hit_shape(*circles, reef::FishPose{568, 320, 137});
  if (placed.size() != circles->size()) std::abort();
  return 0;
}
