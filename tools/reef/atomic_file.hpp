#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <reef/modules/result.hpp>

namespace reef::cli {

/// A file written beside its target and renamed over it only once it is whole and on disk, so that a full disk,
/// a file-size limit or an interrupt (SIGINT, SIGTERM, SIGHUP) leaves the old file byte for byte and no
/// temporary behind. Errors are about the target: kind `invalid_path` when the place itself cannot take a file
/// (a folder, a FIFO, a device, a missing or forbidden folder), kind `io` when writing it failed.
class AtomicFile {
 public:
  /// Opens a temporary file in the target's folder. A target that exists and is not a regular file is refused
  /// without being opened, so a FIFO never blocks; a link to a regular file is written through, the link kept.
  static Result<AtomicFile> create(const std::filesystem::path& target);

  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&&) = delete;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  /// Removes the temporary file unless commit() moved it over the target.
  ~AtomicFile();

  /// The open temporary file, for a writer that wants the descriptor.
  int fd() const noexcept { return fd_; }
  /// The file as the caller named it, for messages.
  const std::string& named() const noexcept { return named_; }

  /// Appends `bytes` to the temporary file.
  Status write(std::string_view bytes);
  /// Flushes the temporary file to disk, closes it and renames it over the target.
  Status commit();

 private:
  AtomicFile(std::string named, std::filesystem::path target, std::string temporary, int fd) noexcept;
  Error failure(int error_number) const;

  std::string named_;
  std::filesystem::path target_;  // the file itself, a link to it resolved
  std::string temporary_;
  int fd_ = -1;
};

/// Writes `bytes` as the whole of `target` through an AtomicFile: all of them or, on any error, the old file as it
/// was.
Status write_whole_file(const std::filesystem::path& target, std::string_view bytes);

/// `path: reason`, the words for the errno `error_number` on `path`.
Error file_error(ErrorKind kind, const std::string& path, int error_number);

}  // namespace reef::cli
