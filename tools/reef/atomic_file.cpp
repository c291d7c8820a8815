#include "tools/reef/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

namespace reef::cli {

namespace fs = std::filesystem;

namespace {

// The temporary files that exist right now, for the signal handler to remove. A slot holds a path of its own,
// allocated before it is published, so the handler only reads memory that stays put and calls unlink alone.
constexpr std::size_t kSlots = 8;
std::array<std::atomic<char*>, kSlots> temporaries{};

constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};
std::array<struct sigaction, kEndingSignals.size()> previous_actions{};

extern "C" void remove_temporaries_and_end(int signal_number, siginfo_t* info, void* context) {
  std::size_t i = 0;
  while (kEndingSignals[i] != signal_number) ++i;
  const struct sigaction& previous = previous_actions[i];
  // A handler that was there before (a command that stops long work at the next step) means the tool goes on and
  // its files finish or are dropped as usual: it gets the signal, and nothing is removed under it.
  if ((previous.sa_flags & SA_SIGINFO) != 0) return previous.sa_sigaction(signal_number, info, context);
  if (previous.sa_handler != SIG_DFL) return previous.sa_handler(signal_number);
  for (std::atomic<char*>& slot : temporaries) {
    if (const char* path = slot.load()) ::unlink(path);
  }
  // The tool then ends as the signal asks: the default disposition back, the signal raised again once the handler
  // returns (it stays blocked until then).
  ::sigaction(signal_number, &previous, nullptr);
  ::raise(signal_number);
}

// Asked at every new file, not once: a command may set a handler of its own and put back what it found after.
void install_handlers() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    struct sigaction current {};
    ::sigaction(kEndingSignals[i], nullptr, &current);
    const bool ours = (current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == remove_temporaries_and_end;
    // A signal the tool was started to ignore (nohup) stays ignored.
    if (ours || ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN)) continue;
    previous_actions[i] = current;
    struct sigaction action {};
    action.sa_sigaction = remove_temporaries_and_end;
    action.sa_flags = SA_SIGINFO;
    sigfillset(&action.sa_mask);
    ::sigaction(kEndingSignals[i], &action, nullptr);
  }
}

// Holds the ending signals back while a temporary file comes or goes, so none exists unregistered.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kEndingSignals) sigaddset(&set, s);
    ::sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_{};
};

bool publish(const std::string& path) {
  for (std::atomic<char*>& slot : temporaries) {
    if (slot.load() != nullptr) continue;
    auto copy = std::make_unique<char[]>(path.size() + 1);
    std::memcpy(copy.get(), path.c_str(), path.size() + 1);
    char* expected = nullptr;
    if (slot.compare_exchange_strong(expected, copy.get())) {
      copy.release();
      return true;
    }
  }
  return false;
}

void withdraw(const std::string& path) {
  for (std::atomic<char*>& slot : temporaries) {
    char* held = slot.load();
    if (held == nullptr || path != held) continue;
    slot.store(nullptr);
    delete[] held;
    return;
  }
}

mode_t new_file_mode() {
  // What open(2) would give a new file: 0666 less the umask, which can only be read by setting it.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return 0666 & ~mask;
}

const char* not_regular(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  return "is not a regular file";
}

// Errors that say the place is wrong rather than the writing failed.
bool place_error(int error_number) {
  return error_number == ENOENT || error_number == ENOTDIR || error_number == EACCES || error_number == EPERM ||
         error_number == EROFS || error_number == ELOOP || error_number == ENAMETOOLONG || error_number == EISDIR;
}

}  // namespace

Error file_error(ErrorKind kind, const std::string& path, int error_number) {
  return Error{kind, path, {}, std::strerror(error_number), path};
}

Result<AtomicFile> AtomicFile::create(const fs::path& target) {
  const std::string shown = target.string();
  if (target.empty() || !target.has_filename()) {
    return Error{ErrorKind::invalid_path, shown, {}, "names a folder, not a file", shown};
  }
  fs::path final_target = target;
  mode_t mode = new_file_mode();
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return Error{ErrorKind::invalid_path, shown, {}, not_regular(st.st_mode), shown};
    mode = st.st_mode & 07777;
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
      const fs::path real = fs::canonical(target, ec);
      if (!ec) final_target = real;
    }
  } else if (errno != ENOENT) {
    return file_error(ErrorKind::invalid_path, shown, errno);
  }

  const fs::path folder = final_target.parent_path().empty() ? fs::path(".") : final_target.parent_path();
  // Hidden, and named after the target, so that one left by a power cut says what it was; a name near the limit of
  // 255 bytes is cut so that the temporary's fits too.
  const std::string name = final_target.filename().string().substr(0, 200);
  std::string temporary = (folder / ("." + name + ".reef-XXXXXX")).string();
  int fd = -1;
  {
    const SignalsHeld held;
    install_handlers();
    fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
      const int e = errno;
      return file_error(place_error(e) ? ErrorKind::invalid_path : ErrorKind::io, shown, e);
    }
    if (!publish(temporary)) {
      ::close(fd);
      ::unlink(temporary.c_str());
      return Error{ErrorKind::io, shown, {}, "too many files written at once", shown};
    }
  }
  AtomicFile file(shown, final_target, std::move(temporary), fd);
  if (::fchmod(fd, mode) != 0) return file.failure(errno);
  return file;
}

AtomicFile::AtomicFile(std::string named, fs::path target, std::string temporary, int fd) noexcept
    : named_(std::move(named)), target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : named_(std::move(other.named_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      fd_(other.fd_) {
  other.temporary_.clear();
  other.fd_ = -1;
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (temporary_.empty()) return;
  const SignalsHeld held;
  ::unlink(temporary_.c_str());
  withdraw(temporary_);
}

Error AtomicFile::failure(int error_number) const {
  return file_error(ErrorKind::io, named_, error_number);
}

Status AtomicFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return failure(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

Status AtomicFile::commit() {
  if (::fsync(fd_) != 0) return failure(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return failure(errno);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return failure(errno);
  {
    const SignalsHeld held;
    withdraw(temporary_);
    temporary_.clear();
  }
  // The rename itself reaches the disk with the folder; a folder that cannot be synced still holds the file.
  const fs::path folder = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

Status write_whole_file(const std::filesystem::path& target, std::string_view bytes) {
  Result<AtomicFile> out = AtomicFile::create(target);
  if (!out) return out.error();
  if (const Status written = out->write(bytes); !written) return written;
  return out->commit();
}

}  // namespace reef::cli
