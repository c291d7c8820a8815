#include "modules/file_bytes.hpp"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/vfs.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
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

// Readings of a file that is not yet settled before it is refused as changing.
constexpr int kMostReadings = 4;

timespec now() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return t;
}

std::int64_t nanoseconds(const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

// The step in which the kernel moves file times: its coarse clock's tick, at least a millisecond.
std::int64_t time_step() {
  static const std::int64_t step = [] {
    timespec res{0, 0};
#if defined(CLOCK_REALTIME_COARSE)
    ::clock_getres(CLOCK_REALTIME_COARSE, &res);
#endif
    return std::max<std::int64_t>(nanoseconds(res), 1'000'000);
  }();
  return step;
}

// Whether the file's times, as `st` shows them, lie far enough before a reading that began at `began` for any
// write during the reading to have moved them.
bool settled(const struct stat& st, const timespec& began) {
  const std::int64_t newest = std::max(nanoseconds(modified(st)), nanoseconds(changed(st)));
  return newest + 2 * time_step() < nanoseconds(began);
}

// Reads `size` bytes from the file's start into `into`, `done` of them got, and whether it holds more; false with
// errno on a failure.
bool read_at_start(int fd, char* into, std::size_t size, std::size_t& done, bool& longer) {
  done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, into + done, size - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  char more = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, &more, 1, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    longer = done == size && n > 0;
    return true;
  }
}

// Waits for a write to the file that is under way to end: file systems hold a file locked while they write to it,
// and looking for its data takes the same lock. Where it does not, this costs a call and waits for nothing.
void wait_for_writes(int fd) {
#if defined(SEEK_DATA)
  (void)::lseek(fd, 0, SEEK_DATA);
#else
  (void)fd;
#endif
}

// Whether the open file lies on a file system whose files the kernel makes up as they are read, sizes unrelated
// to their content: /proc, /sys and their kin.
bool is_kernel_file(int fd) {
#if defined(__linux__)
  struct statfs fs {};
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x9fa0:      // proc
    case 0x62656572:  // sysfs
    case 0x64626720:  // debugfs
    case 0x74726163:  // tracefs
    case 0x73636673:  // securityfs
    case 0x62656570:  // configfs
    case 0x27e0eb:    // cgroup
    case 0x63677270:  // cgroup2
    case 0xcafe4a11:  // bpf
    case 0x6165676c:  // pstore
    case 0xde5e81e4:  // efivarfs
      return true;
    default:
      return false;
  }
#else
  (void)fd;
  return false;
#endif
}

Error out_of_memory(std::string_view path, std::size_t size) {
  return file_error(ErrorKind::out_of_memory, path, "out of memory for the " + std::to_string(size) +
                                                        " bytes of the file");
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
  // A write under way when the file is first looked at ends first: its times, set as it began, may be old.
  wait_for_writes(fd);
  struct stat before {};
  if (::fstat(fd, &before) != 0) {
    return file_error(ErrorKind::io, relative_path, std::string("cannot stat: ") + std::strerror(errno));
  }
  if (!S_ISREG(before.st_mode)) return not_a_regular_file(relative_path, before.st_mode);
  if (is_kernel_file(fd)) {
    return file_error(ErrorKind::io, relative_path,
                      "not a regular file's content: a file the kernel makes up as it is read (/proc, /sys)");
  }
  const auto size = static_cast<std::size_t>(before.st_size);
  if (size > max_bytes) {
    return file_error(ErrorKind::limit, relative_path,
                      "file of " + std::to_string(size) + " bytes exceeds the limit of " + std::to_string(max_bytes) +
                          " bytes");
  }
  char* bytes = nullptr;  // the first reading, and then the latest
  std::string again;      // a later reading, to compare with it
  try {
    bytes = buffer.room(size);
  } catch (const std::bad_alloc&) {
    return out_of_memory(relative_path, size);
  }
  // A write sets the file's times as it begins, and only to the clock's last tick: a write that begins during a
  // reading within the tick of the last one leaves them as they were. A file whose times lie within a few ticks of
  // a reading is not yet settled, and is read again, after any write under way has ended, until two readings agree.
  for (int reading = 0; reading < kMostReadings; ++reading) {
    const timespec began = now();
    char* into = bytes;
    if (reading > 0) {
      try {
        again.resize(size);
      } catch (const std::bad_alloc&) {
        return out_of_memory(relative_path, size);
      }
      into = again.data();
    }
    std::size_t done = 0;
    bool longer = false;
    if (!read_at_start(fd, into, size, done, longer)) {
      return file_error(ErrorKind::io, relative_path, std::string("cannot read: ") + std::strerror(errno));
    }
    wait_for_writes(fd);
    if (after_read) after_read();
    struct stat after {};
    if (::fstat(fd, &after) != 0) {
      return file_error(ErrorKind::io, relative_path, std::string("cannot stat: ") + std::strerror(errno));
    }
    if (longer && size == 0 && same_state(before, after)) {
      return file_error(ErrorKind::io, relative_path,
                        "not a regular file's content: it says it holds no bytes, yet yields some, as the kernel's "
                        "files of /proc and /sys do");
    }
    if (done != size || longer || !same_state(before, after)) {
      return file_error(ErrorKind::io, relative_path,
                        "changed while being read (" + std::to_string(size) + " bytes when it was opened, " +
                            std::to_string(done) + (longer ? " and more" : "") + " read, " +
                            std::to_string(after.st_size) + " now)");
    }
    if (reading == 0 ? settled(after, began) : std::memcmp(bytes, into, size) == 0) {
      return std::string_view(bytes, size);
    }
    if (reading > 0) std::memcpy(bytes, into, size);
  }
  return file_error(ErrorKind::io, relative_path,
                    "changed while being read: " + std::to_string(kMostReadings) +
                        " readings in a row, each within a clock tick of a write, were not the same");
}

}  // namespace reef
