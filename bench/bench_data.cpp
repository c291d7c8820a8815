#include "bench/bench_data.hpp"

#include <cmath>

namespace reef::bench {

std::string synthetic_track_module(int records) {
  std::string text = "local TrackSet = \n{\n";
  for (int i = 0; i < records; ++i) {
    // A slow circle about the centre: three- and four-digit coordinates, rotations up to 360.
    const double a = i * 0.4 * 3.14159265358979 / 180.0;
    const int x = static_cast<int>(std::lround(568 + 1000 * std::sin(a)));
    const int y = static_cast<int>(std::lround(320 - 500 * std::cos(a)));
    const int rot = static_cast<int>(std::lround(i * 0.4)) % 361;
    text += "    {" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(rot) + ",-2},\n";
  }
  text += "}\nreturn TrackSet\n";
  return text;
}

}  // namespace reef::bench
