/*
 * Reads a regular file's bytes whole into a string, or gives nullopt.
 */
#include "authoring/file_text.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

namespace reef::authoring {

std::optional<std::string> regular_file_text(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A failed open shows here; an empty file fails only `text`, so it gives an empty string.
  if (!in) return std::nullopt;
  return std::move(text).str();
}

}  // namespace reef::authoring
