#pragma once

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <optional>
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

/// A file opened for reading, with the look taken at it just before it was opened where that look was of the very
/// file opened: its type, size and times, so that the reading need not look again.
struct OpenedFile {
  UniqueFd fd;
  std::optional<struct stat> looked;
};

/// Opens the file at `relative_path` beneath `root` for reading, resolved at the time of the call: every folder and
/// link on the way is looked up anew from the root, and a way that leads out of it is refused (`invalid_path`).
/// Never blocks, and opens nothing but a regular file: where the system has descriptors that only name a file
/// (O_PATH), what the path leads to is looked at through one and opened only when it is a regular file; elsewhere
/// a look beforehand stands in, and what is opened may still be no regular file, for the caller to refuse.
/// `kernel_beneath` is cleared when the kernel cannot resolve beneath a folder itself, so that later calls walk the
/// path at once.
Result<OpenedFile> open_beneath(const BeneathRoot& root, std::string_view relative_path,
                              std::atomic<bool>& kernel_beneath);

}  // namespace reef
