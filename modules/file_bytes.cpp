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
// macOS names these fields of struct stat differently, so the comparison goes through a pair of
// accessors.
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

// Reads the file from its start into `into`, which holds `size` + 1 bytes: `done` of them got, at most `size`, and
// whether it holds more, which the one byte beyond its size shows in the same call; false with errno on a failure.
// A reading that stops at the size is taken for the end: that the file did not grow after it the second look at
// the file's size tells.
bool read_at_start(int fd, char* into, std::size_t size, std::size_t& done, bool& longer) {
  std::size_t got = 0;
  while (got == 0 || got < size) {
    const ssize_t n = ::pread(fd, into + got, size + 1 - got, static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  longer = got > size;
  done = std::min(got, size);
  return true;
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
// to their content: /proc, /sys and their kin. Such files keep no blocks, so a file that keeps some is none of
// them without asking the file system.
bool is_kernel_file(int fd, const struct stat& st) {
#if defined(__linux__)
  if (st.st_blocks != 0) return false;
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
  (void)st;
  return false;
#endif
}

Error out_of_memory(std::string_view path, std::size_t size) {
  return file_error(ErrorKind::out_of_memory, path, "out of memory for the " + std::to_string(size) +
                                                        " bytes of the file");
}

}  // namespace

Error not_a_regular_file(std::string_view relative_path, mode_t mode) {
  // A mode holds one file type, so at most one test below matches; this text stays when none does.
  const char* what = "a file of an unknown type";
  if (S_ISDIR(mode)) what = "a folder";
  if (S_ISFIFO(mode)) what = "a FIFO";
  if (S_ISSOCK(mode)) what = "a socket";
  if (S_ISCHR(mode)) what = "a character device";
  if (S_ISBLK(mode)) what = "a block device";
  if (S_ISLNK(mode)) what = "a link";
  return file_error(ErrorKind::io, relative_path, std::string("not a regular file: ") + what);
}

namespace {

// The reading of read_regular_file, with the look at the file taken before it (`looked`) or, without one, taken
// here.
Result<std::string_view> read_looked_at(int fd, const struct stat* looked, std::string_view relative_path,
                                        std::size_t max_bytes, FileBuffer& buffer,
                                        const std::function<void()>& after_read) {
  struct stat before {};
  if (looked != nullptr) {
    before = *looked;
  } else if (::fstat(fd, &before) != 0) {
    return file_error(ErrorKind::io, relative_path, std::string("cannot stat: ") + std::strerror(errno));
  }
  if (!S_ISREG(before.st_mode)) return not_a_regular_file(relative_path, before.st_mode);
  if (is_kernel_file(fd, before)) {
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
    bytes = buffer.room(size + 1);  // the byte beyond the size shows a file that grew
  } catch (const std::bad_alloc&) {
    return out_of_memory(relative_path, size);
  }
  // A write sets the file's times as it begins, and only to the clock's last tick: a write that begins during a
  // reading within the tick of the last one leaves them as they were. A file whose times lie within a few ticks of
  // a reading is not yet settled, and is read again, after any write under way has ended, until two readings agree.
  for (int reading = 0; reading < kMostReadings; ++reading) {
    // Every reading, the first too, waits for a write under way: one that began ticks ago and still copies would
    // leave times that look settled over bytes half old and half new.
    wait_for_writes(fd);
    const timespec began = now();
    char* into = bytes;
    if (reading > 0) {
      try {
        again.resize(size + 1);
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
    if (done != size || longer || !same_state(before, after) || before.st_ino != after.st_ino ||
        before.st_dev != after.st_dev) {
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

}  // namespace

Result<std::string_view> read_regular_file(int fd, std::string_view relative_path, std::size_t max_bytes,
                                           FileBuffer& buffer, const std::function<void()>& after_read) {
  return read_looked_at(fd, nullptr, relative_path, max_bytes, buffer, after_read);
}

Result<std::string_view> read_opened_file(const OpenedFile& file, std::string_view relative_path,
                                          std::size_t max_bytes, FileBuffer& buffer) {
  return read_looked_at(file.fd.get(), file.looked ? &*file.looked : nullptr, relative_path, max_bytes, buffer, {});
}

}  // namespace reef
