// The bytes of a file that the tools compare or edit whole: design files and track modules.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace reef::authoring {

/// The whole text of `file`, or nothing when it is not a regular file (never a FIFO that stands in its place) or
/// cannot be read.
std::optional<std::string> regular_file_text(const std::filesystem::path& file);

}  // namespace reef::authoring
