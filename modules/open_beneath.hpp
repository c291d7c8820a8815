#pragma once

#include <atomic>
#include <filesystem>
#include <span>
#include <string_view>

#include <reef/modules/result.hpp>

#include "modules/unique_fd.hpp"

namespace reef {

/// A folder that files are opened beneath: held open, with the absolute names a link may give it by.
struct BeneathRoot {
  int fd;
  std::span<const std::filesystem::path> names;
  std::string_view shown;  // the root as the caller gave it, for messages
};

/// Opens the file at `relative_path` beneath `root` for reading, resolved at the time of the call: every folder and
/// link on the way is looked up anew from the root, and a way that leads out of it is refused (`invalid_path`).
/// Never blocks, and never opens what a look beforehand shows is no regular file where it can look first; what it
/// opens may still be no regular file, for the caller to refuse. `kernel_beneath` is cleared when the kernel
/// cannot resolve beneath a folder itself, so that later calls walk the path at once.
Result<UniqueFd> open_beneath(const BeneathRoot& root, std::string_view relative_path,
                              std::atomic<bool>& kernel_beneath);

}  // namespace reef
