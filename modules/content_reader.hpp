#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "modules/result.hpp"

namespace reef {

/// The app's installed content: reads a whole file by its path relative to the app's root. A game runtime plugs in
/// its own content store here; `relative_path` has already been checked by the loader ("/"-separated, no "..").
class ContentReader {
 public:
  virtual ~ContentReader() = default;
  /// The file's bytes, or an error of kind `not_found` or `io`.
  virtual Result<std::string> read_file(std::string_view relative_path) const = 0;
};

/// Files under a folder of the filesystem. A file whose real location lies outside the folder (through a link) is
/// refused, and so is anything that is not a regular file.
class FilesystemReader final : public ContentReader {
 public:
  explicit FilesystemReader(std::filesystem::path root);
  ~FilesystemReader() override;
  FilesystemReader(const FilesystemReader&) = delete;
  FilesystemReader& operator=(const FilesystemReader&) = delete;
  Result<std::string> read_file(std::string_view relative_path) const override;
  const std::filesystem::path& root() const noexcept { return root_; }

 private:
  int folder_fd(const std::filesystem::path& relative_folder) const;
  Result<std::string> read_open_file(int fd, std::string_view relative_path) const;

  std::filesystem::path root_;
  std::filesystem::path real_root_;  // with every link resolved, empty when the root does not exist
  std::size_t max_bytes_;
  // Folders already resolved, held open: a file in one is opened relative to it without resolving its path again.
  // -1 for a folder that does not resolve to one under the root.
  mutable std::mutex folders_mutex_;
  mutable std::map<std::string, int, std::less<>> folders_;
};

/// Files held in memory, for tests and for content that arrives by other means.
class MemoryReader final : public ContentReader {
 public:
  /// Adds or replaces the file at `relative_path`.
  void add(std::string relative_path, std::string bytes) { files_[std::move(relative_path)] = std::move(bytes); }
  Result<std::string> read_file(std::string_view relative_path) const override;

 private:
  std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace reef
