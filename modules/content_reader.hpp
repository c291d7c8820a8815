#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "modules/result.hpp"
#include "modules/unique_fd.hpp"

namespace reef {

/// The app's installed content: reads a whole file by its path relative to the app's root. A game runtime plugs in
/// its own content store here; `relative_path` has already been checked by the loader ("/"-separated, no "..").
class ContentReader {
 public:
  virtual ~ContentReader() = default;
  /// The file's bytes, or an error of kind `not_found`, `io`, `invalid_path`, `out_of_memory`, or `limit` for a
  /// file of more than `max_bytes` bytes, which a store refuses before reading it.
  virtual Result<std::string> read_file(std::string_view relative_path, std::size_t max_bytes) const = 0;
};

/// Files under a folder of the filesystem. Every read is resolved beneath the folder at the time of the read, links
/// included: a path that leads out of it is refused, however the folders inside were moved or linked since. Only a
/// regular file is read; a FIFO, socket, device or folder is refused without blocking, and so is a file that
/// changes while it is read.
class FilesystemReader final : public ContentReader {
 public:
  explicit FilesystemReader(std::filesystem::path root);
  Result<std::string> read_file(std::string_view relative_path, std::size_t max_bytes) const override;
  const std::filesystem::path& root() const noexcept { return root_; }

 private:
  std::filesystem::path root_;
  UniqueFd root_fd_;  // the root folder, held from construction; none when it did not exist then
  // The names an absolute link may give the root by: its real location, and the location as given.
  std::filesystem::path real_root_, given_root_;
  // Cleared once the kernel turns down resolving beneath a folder; reads then walk the path themselves.
  mutable std::atomic<bool> kernel_beneath_{true};
};

/// Files held in memory, for tests and for content that arrives by other means.
class MemoryReader final : public ContentReader {
 public:
  /// Adds or replaces the file at `relative_path`.
  void add(std::string relative_path, std::string bytes) { files_[std::move(relative_path)] = std::move(bytes); }
  Result<std::string> read_file(std::string_view relative_path, std::size_t max_bytes) const override;

 private:
  std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace reef
