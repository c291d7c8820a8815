#include "modules/file_bytes.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace reef {
namespace {

Error file_error(ErrorKind kind, std::string_view path, std::string message) {
  return Error{kind, std::string(path), {}, std::move(message)};
}

#if defined(__APPLE__)
const timespec& modified(const struct stat& st) { return st.st_mtimespec; }
const timespec& changed(const struct stat& st) { return st.st_ctimespec; }
#else
const timespec& modified(const struct stat& st) { return st.st_mtim; }
const timespec& changed(const struct stat& st) { return st.st_ctim; }
#endif

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// A write in place keeps the size but moves the modification time; one that puts the time back moves the time of
// the last change, which no caller can set.
bool same_state(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && same_time(modified(a), modified(b)) && same_time(changed(a), changed(b));
}

}  // namespace

Error not_a_regular_file(std::string_view relative_path, mode_t mode) {
  const char* what = "a file of an unknown type";
  if (S_ISDIR(mode)) what = "a folder";
  if (S_ISFIFO(mode)) what = "a FIFO";
  if (S_ISSOCK(mode)) what = "a socket";
  if (S_ISCHR(mode)) what = "a character device";
  if (S_ISBLK(mode)) what = "a block device";
  if (S_ISLNK(mode)) what = "a link";
  return file_error(ErrorKind::io, relative_path, std::string("not a regular file: ") + what);
}

Result<std::string_view> read_regular_file(int fd, std::string_view relative_path, std::size_t max_bytes,
                                           FileBuffer& buffer, const std::function<void()>& after_read) {
  struct stat before {};
  if (::fstat(fd, &before) != 0) {
    return file_error(ErrorKind::io, relative_path, std::string("cannot stat: ") + std::strerror(errno));
  }
  if (!S_ISREG(before.st_mode)) return not_a_regular_file(relative_path, before.st_mode);
  const auto size = static_cast<std::size_t>(before.st_size);
  if (size > max_bytes) {
    return file_error(ErrorKind::limit, relative_path,
                      "file of " + std::to_string(size) + " bytes exceeds the limit of " + std::to_string(max_bytes) +
                          " bytes");
  }
  char* bytes = nullptr;
  try {
    bytes = buffer.room(size);
  } catch (const std::bad_alloc&) {
    return file_error(ErrorKind::out_of_memory, relative_path,
                      "out of memory for the " + std::to_string(size) + " bytes of the file");
  }
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, bytes + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return file_error(ErrorKind::io, relative_path, std::string("cannot read: ") + std::strerror(errno));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (after_read) after_read();
  struct stat after {};
  if (::fstat(fd, &after) != 0) {
    return file_error(ErrorKind::io, relative_path, std::string("cannot stat: ") + std::strerror(errno));
  }
  if (done != size || !same_state(before, after)) {
    return file_error(ErrorKind::io, relative_path,
                      "changed while being read (" + std::to_string(size) + " bytes when it was opened, " +
                          std::to_string(done) + " read, " + std::to_string(after.st_size) + " now)");
  }
  return std::string_view(bytes, size);
}

}  // namespace reef
