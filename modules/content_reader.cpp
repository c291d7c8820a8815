#include "modules/content_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "modules/reader.hpp"

namespace reef {
namespace {

Error file_error(ErrorKind kind, std::string_view path, std::string message) {
  return Error{kind, std::string(path), {}, std::move(message)};
}

bool lies_under(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// Closes the descriptor on every way out.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

FilesystemReader::FilesystemReader(std::filesystem::path root)
    : root_(std::move(root)), max_bytes_(ReaderLimits{}.max_module_bytes) {
  std::error_code ec;
  real_root_ = std::filesystem::canonical(root_, ec);
  if (ec) real_root_.clear();
}

FilesystemReader::~FilesystemReader() {
  for (const auto& [folder, fd] : folders_) {
    if (fd >= 0) ::close(fd);
  }
}

int FilesystemReader::folder_fd(const std::filesystem::path& relative_folder) const {
  const std::lock_guard<std::mutex> lock(folders_mutex_);
  const std::string key = relative_folder.string();
  if (const auto it = folders_.find(key); it != folders_.end()) return it->second;
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(real_root_ / relative_folder, ec);
  int fd = -1;
  if (!ec && lies_under(real, real_root_)) fd = ::open(real.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  folders_.emplace(key, fd);
  return fd;
}

Result<std::string> FilesystemReader::read_file(std::string_view relative_path) const {
  if (real_root_.empty()) {
    return file_error(ErrorKind::not_found, relative_path, "content root '" + root_.string() + "' does not exist");
  }
  const std::filesystem::path relative(relative_path);
  // The quick way, for a file that is no link in a folder resolved before: its folder lies under the root, so the
  // file does too. Anything else (a link, a missing file, a folder outside) goes the full way below, which says why.
  if (const int folder = folder_fd(relative.parent_path()); folder >= 0) {
    Fd file{::openat(folder, relative.filename().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
    if (file.fd >= 0) return read_open_file(file.fd, relative_path);
  }
  const std::filesystem::path full = real_root_ / relative;
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(full, ec);
  if (ec) {
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
      return file_error(ErrorKind::not_found, relative_path, "no such file under '" + root_.string() + "'");
    }
    return file_error(ErrorKind::io, relative_path, "cannot resolve the file: " + ec.message());
  }
  if (!lies_under(real, real_root_)) {
    return file_error(ErrorKind::invalid_path, relative_path, "the file leads out of the content root");
  }
  Fd file{::open(real.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return file_error(ErrorKind::io, relative_path, std::string("cannot open: ") + std::strerror(errno));
  return read_open_file(file.fd, relative_path);
}

Result<std::string> FilesystemReader::read_open_file(int fd, std::string_view relative_path) const {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    return file_error(ErrorKind::io, relative_path, std::string("cannot stat: ") + std::strerror(errno));
  }
  if (!S_ISREG(st.st_mode)) return file_error(ErrorKind::io, relative_path, "not a regular file");
  const auto size = static_cast<std::size_t>(st.st_size);
  if (size > max_bytes_) {
    return file_error(ErrorKind::limit, relative_path,
                      "file of " + std::to_string(size) + " bytes exceeds the limit of " + std::to_string(max_bytes_) +
                          " bytes");
  }
  std::string bytes(size, '\0');
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, bytes.data() + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return file_error(ErrorKind::io, relative_path, std::string("cannot read: ") + std::strerror(errno));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done != size) {
    return file_error(ErrorKind::io, relative_path,
                      "file shrank while being read (" + std::to_string(done) + " of " + std::to_string(size) +
                          " bytes)");
  }
  return bytes;
}

Result<std::string> MemoryReader::read_file(std::string_view relative_path) const {
  const auto it = files_.find(relative_path);
  if (it == files_.end()) return file_error(ErrorKind::not_found, relative_path, "no such file in memory");
  return it->second;
}

}  // namespace reef
