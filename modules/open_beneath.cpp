#include "modules/open_beneath.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/vfs.h>
#endif

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "modules/file_bytes.hpp"

#if defined(__linux__) && __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#include <sys/syscall.h>
#if defined(SYS_openat2)
#define REEF_HAS_OPENAT2 1
#endif
#endif

namespace reef {
namespace {

// Flags of the file's own open: no wait for a writer of a FIFO, no terminal taken over, nothing left to a child.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
// Links followed on the way to one file before it counts as a loop, as the kernel counts them.
constexpr int kMaxLinks = 40;

Error refusal(ErrorKind kind, std::string_view path, std::string message) {
  return Error{kind, std::string(path), {}, std::move(message)};
}
Error not_found(const BeneathRoot& root, std::string_view path) {
  return refusal(ErrorKind::not_found, path, "no such file under '" + std::string(root.shown) + "'");
}
Error leads_out(std::string_view path) {
  return refusal(ErrorKind::invalid_path, path, "the file leads out of the content root");
}
Error link_loop(std::string_view path) {
  return refusal(ErrorKind::io, path, "cannot resolve the file: its links form a loop or a chain of more than " +
                                          std::to_string(kMaxLinks));
}
Error cannot(std::string_view what, std::string_view path, int error) {
  return refusal(ErrorKind::io, path, std::string(what) + ": " + std::strerror(error));
}

// Pushes the segments of `path` so that its first segment is on top; empty and "." segments name nothing.
void push_segments(std::string_view path, std::vector<std::string>& pending) {
  std::vector<std::string_view> segments;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    if (!segment.empty() && segment != ".") segments.push_back(segment);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  for (auto it = segments.rbegin(); it != segments.rend(); ++it) pending.emplace_back(*it);
}

// The part of the absolute `target` after one of the root's names, or nothing when it names no place in the root.
std::optional<std::string> inside_root(const std::filesystem::path& target, const BeneathRoot& root) {
  for (const std::filesystem::path& name : root.names) {
    if (name.empty()) continue;
    auto t = target.begin();
    bool under = true;
    for (auto n = name.begin(); n != name.end(); ++n) {
      if (n->empty()) continue;  // a trailing separator
      if (t == target.end() || *t != *n) {
        under = false;
        break;
      }
      ++t;
    }
    if (!under) continue;
    std::string rest;
    for (; t != target.end(); ++t) rest += t->string() + "/";
    return rest;
  }
  return std::nullopt;
}

std::optional<std::string> read_link(int at, const char* name) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(at, name, target.data(), target.size());
    if (n < 0) return std::nullopt;
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      return target;
    }
    if (target.size() >= PATH_MAX) return std::nullopt;
    target.resize(target.size() * 2);
  }
}

// Where the open file `fd` lies now, where the system can tell.
std::optional<std::filesystem::path> location_of(int fd) {
#if defined(__linux__)
  std::error_code ec;
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
  if (ec || p.empty() || p.native().front() != '/') return std::nullopt;
  return p;
#elif defined(F_GETPATH)
  std::array<char, PATH_MAX> buffer{};
  if (::fcntl(fd, F_GETPATH, buffer.data()) != 0) return std::nullopt;
  return std::filesystem::path(buffer.data());
#else
  (void)fd;
  return std::nullopt;
#endif
}

bool lies_under(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

#if defined(O_PATH)
// Whether /proc is the kernel's own, so that a descriptor's entry under /proc/self/fd opens the very file the
// descriptor names: asked once.
bool proc_reopens_descriptors() {
#if defined(__linux__)
  static const bool kernels = [] {
    struct statfs fs {};
    return ::statfs("/proc", &fs) == 0 && static_cast<unsigned long>(fs.f_type) == 0x9fa0;  // proc
  }();
  return kernels;
#else
  return false;
#endif
}

// Opens for reading the file that `place`, a descriptor that only names it (O_PATH), stands for, once `looked`, a
// look at it, shows a regular file: a FIFO, socket or device is never opened, so no driver runs and no writer
// waiting on a FIFO is let go. The descriptor's entry under /proc/self/fd opens the very file it names, whatever
// happened to the path since, so the look stands for the file opened. Without /proc, `open_again` opens the path
// once more, and what it opens must be the file looked at.
template <class OpenAgain>
Result<OpenedFile> open_if_regular(const UniqueFd& place, const struct stat& looked, std::string_view relative_path,
                                   OpenAgain open_again) {
  if (!S_ISREG(looked.st_mode)) return not_a_regular_file(relative_path, looked.st_mode);
  if (proc_reopens_descriptors()) {
    UniqueFd file(::open(("/proc/self/fd/" + std::to_string(place.get())).c_str(), kOpenFlags));
    if (file) return OpenedFile{std::move(file), looked};
    if (errno != ENOENT && errno != ENOTDIR && errno != EACCES) return cannot("cannot open", relative_path, errno);
  }
  // No /proc, or one that hides its entries: the path once more (a file that may not be read says so there too).
  UniqueFd file = open_again();
  if (!file) return cannot("cannot open", relative_path, errno);
  struct stat opened {};
  if (::fstat(file.get(), &opened) != 0) return cannot("cannot look at the file", relative_path, errno);
  if (!same_file(looked, opened)) return refusal(ErrorKind::io, relative_path, "changed while being opened");
  return OpenedFile{std::move(file), opened};
}
#endif

// Resolves the path one segment at a time from the root: each folder is opened relative to the one before it and
// never through a link, each link is read and its target walked the same way, and ".." steps back along the walk,
// never above the root.
Result<OpenedFile> walk_beneath(const BeneathRoot& root, std::string_view relative_path) {
  std::vector<std::string> pending;
  push_segments(relative_path, pending);
  std::vector<UniqueFd> folders;  // the folders walked into, the innermost last; none stands for the root
  int links = 0;
  while (!pending.empty()) {
    const std::string segment = std::move(pending.back());
    pending.pop_back();
    if (segment == "..") {
      if (folders.empty()) return leads_out(relative_path);
      folders.pop_back();
      continue;
    }
    const int at = folders.empty() ? root.fd : folders.back().get();
    struct stat st {};
    if (::fstatat(at, segment.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) return not_found(root, relative_path);
      return cannot("cannot resolve the file", relative_path, errno);
    }
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMaxLinks) return link_loop(relative_path);
      const std::optional<std::string> target = read_link(at, segment.c_str());
      if (!target || target->empty()) return not_found(root, relative_path);
      if (target->front() == '/') {
        const std::optional<std::string> rest = inside_root(*target, root);
        if (!rest) return leads_out(relative_path);
        folders.clear();
        push_segments(*rest, pending);
      } else {
        push_segments(*target, pending);
      }
      continue;
    }
    if (pending.empty()) {
      if (!S_ISREG(st.st_mode)) return not_a_regular_file(relative_path, st.st_mode);
#if defined(O_PATH)
      // What stands there now is looked at again through a descriptor that opens nothing: it may have been
      // swapped since the look above.
      const UniqueFd place(::openat(at, segment.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      if (!place) return cannot("cannot open", relative_path, errno);
      struct stat now {};
      if (::fstat(place.get(), &now) != 0) return cannot("cannot look at the file", relative_path, errno);
      // A link put there since the look above.
      if (S_ISLNK(now.st_mode)) return refusal(ErrorKind::io, relative_path, "changed while being opened");
      Result<OpenedFile> opened = open_if_regular(place, now, relative_path, [&] {
        return UniqueFd(::openat(at, segment.c_str(), kOpenFlags | O_NOFOLLOW));
      });
      if (!opened) return std::move(opened).error();
      OpenedFile file = std::move(opened).value();
#else
      OpenedFile file{UniqueFd(::openat(at, segment.c_str(), kOpenFlags | O_NOFOLLOW)), std::nullopt};
      if (!file.fd) {
        // A link put there since the look above.
        if (errno == ELOOP) return refusal(ErrorKind::io, relative_path, "changed while being opened");
        return cannot("cannot open", relative_path, errno);
      }
#endif
      // The folders above may have moved while they were walked: where the file lies now must be in the root.
      const std::optional<std::filesystem::path> file_at = location_of(file.fd.get());
      const std::optional<std::filesystem::path> root_at = location_of(root.fd);
      if (file_at && root_at && !lies_under(*file_at, *root_at)) return leads_out(relative_path);
      return file;
    }
    if (!S_ISDIR(st.st_mode)) return not_found(root, relative_path);
    UniqueFd folder(::openat(at, segment.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder) {
      if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) return not_found(root, relative_path);
      return cannot("cannot open a folder on the way", relative_path, errno);
    }
    folders.push_back(std::move(folder));
  }
  // Nothing left to walk: the path names the root or a folder in it.
  return not_a_regular_file(relative_path, S_IFDIR);
}

#if defined(REEF_HAS_OPENAT2)
long kernel_open(int root_fd, const char* path, std::uint64_t flags) {
  open_how how{};
  how.flags = flags;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  for (int attempt = 0;; ++attempt) {
    const long fd = ::syscall(SYS_openat2, root_fd, path, &how, sizeof how);
    // A rename anywhere on the system while resolving asks for another try.
    if (fd >= 0 || (errno != EAGAIN && errno != EINTR) || attempt == 8) return fd;
  }
}
#endif

}  // namespace

Result<OpenedFile> open_beneath(const BeneathRoot& root, std::string_view relative_path,
                              std::atomic<bool>& kernel_beneath) {
  if (relative_path.empty()) return not_a_regular_file(relative_path, S_IFDIR);
  if (relative_path.front() == '/') return leads_out(relative_path);
  if (relative_path.find('\0') != std::string_view::npos) {
    return refusal(ErrorKind::invalid_path, relative_path, "a file path may not hold a NUL byte");
  }
#if defined(REEF_HAS_OPENAT2)
  if (kernel_beneath.load(std::memory_order_relaxed)) {
    const std::string path(relative_path);
    // Resolved beneath the root to a descriptor that opens nothing, and opened only once it shows a regular file.
    const long fd = kernel_open(root.fd, path.c_str(), O_PATH | O_CLOEXEC);
    if (fd >= 0) {
      const UniqueFd place(static_cast<int>(fd));
      struct stat looked {};
      if (::fstat(place.get(), &looked) != 0) return cannot("cannot look at the file", relative_path, errno);
      return open_if_regular(place, looked, relative_path, [&] {
        return UniqueFd(static_cast<int>(kernel_open(root.fd, path.c_str(), kOpenFlags)));
      });
    }
    const int error = errno;
    switch (error) {
      case ENOSYS:  // an older kernel
      case E2BIG:
        kernel_beneath.store(false, std::memory_order_relaxed);
        break;
      case EPERM:  // a sandbox that turns the call down, or a file it guards: the walk tells which
        break;
      case EXDEV:  // an absolute link, or one that climbs: the walk tells whether it stays in the root
        return walk_beneath(root, relative_path);
      case ENOENT:
      case ENOTDIR:
        return not_found(root, relative_path);
      case ELOOP:
        return link_loop(relative_path);
      default:
        return cannot("cannot open", relative_path, error);
    }
  }
#else
  (void)kernel_beneath;
#endif
  return walk_beneath(root, relative_path);
}

}  // namespace reef
