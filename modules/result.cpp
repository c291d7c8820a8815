/*
 * Builds an error's text, such as "a:3:7: message", with the module standing in for an empty file.
 */
#include <reef/modules/result.hpp>

namespace reef {

std::string Error::to_string() const {
  std::string out = file.empty() ? module : file;
  if (pos.line != 0) {
    if (!out.empty()) out.push_back(':');
    out.append(std::to_string(pos.line));
    if (pos.column != 0) {
      out.push_back(':');
      out.append(std::to_string(pos.column));
    }
  }
  if (!out.empty()) out.append(": ");
  out.append(message);
  return out;
}

}  // namespace reef
