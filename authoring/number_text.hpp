#pragma once

#include <cmath>
#include <string>

namespace reef::authoring {

/// A number as the designs and facts write it: whole ones as integers ("-226", not "-226.000000"), others to two
/// places at most ("2.83", "0.5").
inline std::string number_text(double v) {
  const long long centi = std::llround(v * 100.0);
  const long long whole = std::llabs(centi) / 100, frac = std::llabs(centi) % 100;
  std::string text = std::string(centi < 0 ? "-" : "") + std::to_string(whole);
  if (frac != 0) text += "." + std::string(frac < 10 ? "0" : "") + std::to_string(frac % 10 == 0 ? frac / 10 : frac);
  return text;
}

}  // namespace reef::authoring
