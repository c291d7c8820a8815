/*
 * Serves whole files to the loader from a folder on disk or from memory. A disk read takes the
 * root's descriptor, opens the path beneath it and reads the opened file into the caller's
 * `FileBuffer`; the result is a view into that buffer. `FilesystemReader::read_file` wraps
 * `read_file_into`, while the base class's `read_file_into` wraps `read_file`, so a store must do
 * the real work in at least one of them or the two call each other without end.
 */
#include <reef/modules/loader.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

#include "modules/file_bytes.hpp"
#include "modules/open_beneath.hpp"

namespace reef {

// A constructor has no result to return, so a failed open is dropped here and reported by the read
// that meets it.
FilesystemReader::FilesystemReader(std::filesystem::path root) : root_(std::move(root)) { (void)open_root(); }

FilesystemReader::~FilesystemReader() {
  if (const int fd = root_fd_.load(); fd >= 0) ::close(fd);
}

// Opens the root unless it is open already; the negated errno when it cannot be opened now. A root that could not be
// opened, for want of a free descriptor or because it did not exist yet, is tried again on every read.
int FilesystemReader::open_root() const {
  // Two first reads at once would otherwise both open the root and leak one descriptor; the later
  // one finds the earlier one's here.
  const std::lock_guard<std::mutex> lock(opening_root_);
  if (const int fd = root_fd_.load(std::memory_order_relaxed); fd >= 0) return fd;
  const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -errno;
  std::error_code ec;
  real_root_ = std::filesystem::canonical(root_, ec);
  given_root_ = std::filesystem::absolute(root_, ec).lexically_normal();
  // Stored last: a read that sees the descriptor through its acquire load uses both names without
  // the lock, so they must be complete by now.
  root_fd_.store(fd, std::memory_order_release);
  return fd;
}

char* FileBuffer::room(std::size_t size) {
  held_ = std::string();
  if (size > room_size_) {
    room_.reset();  // the old room goes first, so that two never stand at once
    // Keeps size and room in step should the allocation below throw.
    room_size_ = 0;
    room_ = std::make_unique_for_overwrite<char[]>(size);
    room_size_ = size;
  }
  return room_.get();
}

// The view lasts until the next `hold` or `room`, which replace the string.
std::string_view FileBuffer::hold(std::string bytes) {
  held_ = std::move(bytes);
  return held_;
}

Result<std::string_view> ContentReader::read_file_into(std::string_view relative_path, std::size_t max_bytes,
                                                       FileBuffer& buffer) const {
  Result<std::string> bytes = read_file(relative_path, max_bytes);
  if (!bytes) return std::move(bytes).error();
  return buffer.hold(std::move(bytes).value());
}

Result<std::string> FilesystemReader::read_file(std::string_view relative_path, std::size_t max_bytes) const {
  FileBuffer buffer;
  Result<std::string_view> bytes = read_file_into(relative_path, max_bytes, buffer);
  if (!bytes) return std::move(bytes).error();
  return std::string(*bytes);
}

Result<std::string_view> FilesystemReader::read_file_into(std::string_view relative_path, std::size_t max_bytes,
                                                          FileBuffer& buffer) const {
  int root_fd = root_fd_.load(std::memory_order_acquire);
  if (root_fd < 0 && (root_fd = open_root()) < 0) {
    const int error = -root_fd;
    if (error == ENOENT || error == ENOTDIR) {
      return Error{ErrorKind::not_found, std::string(relative_path), {},
                   "content root '" + root_.string() + "' does not exist"};
    }
    return Error{ErrorKind::io, std::string(relative_path), {},
                 "cannot open the content root '" + root_.string() + "': " + std::strerror(error)};
  }
  const std::array<std::filesystem::path, 2> names{real_root_, given_root_};
  const std::string shown = root_.string();
  Result<OpenedFile> file = open_beneath({root_fd, names, shown}, relative_path, kernel_beneath_);
  if (!file) return std::move(file).error();
  return read_opened_file(*file, relative_path, max_bytes, buffer);
}

Result<std::string> MemoryReader::read_file(std::string_view relative_path, std::size_t max_bytes) const {
  const auto it = files_.find(relative_path);
  if (it == files_.end()) {
    return Error{ErrorKind::not_found, std::string(relative_path), {}, "no such file in memory"};
  }
  // A file of exactly `max_bytes` passes.
  if (it->second.size() > max_bytes) {
    return Error{ErrorKind::limit, std::string(relative_path), {},
                 "file of " + std::to_string(it->second.size()) + " bytes exceeds the limit of " +
                     std::to_string(max_bytes) + " bytes"};
  }
  return it->second;
}

}  // namespace reef
