#include "modules/result.hpp"

namespace reef {

std::string Error::to_string() const {
  std::string out = module;
  if (pos.line != 0) {
    out += (out.empty() ? "" : ":") + std::to_string(pos.line);
    if (pos.column != 0) out += ":" + std::to_string(pos.column);
  }
  if (!out.empty()) out += ": ";
  return out + message;
}

}  // namespace reef
