#include <reef/modules/loader.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <system_error>

#include "modules/file_bytes.hpp"
#include "modules/open_beneath.hpp"

namespace reef {

FilesystemReader::FilesystemReader(std::filesystem::path root)
    : root_(std::move(root)), root_fd_(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  std::error_code ec;
  real_root_ = std::filesystem::canonical(root_, ec);
  given_root_ = std::filesystem::absolute(root_, ec).lexically_normal();
}

FilesystemReader::~FilesystemReader() {
  if (root_fd_ >= 0) ::close(root_fd_);
}

Result<std::string> FilesystemReader::read_file(std::string_view relative_path, std::size_t max_bytes) const {
  if (root_fd_ < 0) {
    return Error{ErrorKind::not_found, std::string(relative_path), {},
                 "content root '" + root_.string() + "' does not exist"};
  }
  const std::array<std::filesystem::path, 2> names{real_root_, given_root_};
  const std::string shown = root_.string();
  Result<UniqueFd> file = open_beneath({root_fd_, names, shown}, relative_path, kernel_beneath_);
  if (!file) return std::move(file).error();
  return read_regular_file(file->get(), relative_path, max_bytes);
}

Result<std::string> MemoryReader::read_file(std::string_view relative_path, std::size_t max_bytes) const {
  const auto it = files_.find(relative_path);
  if (it == files_.end()) {
    return Error{ErrorKind::not_found, std::string(relative_path), {}, "no such file in memory"};
  }
  if (it->second.size() > max_bytes) {
    return Error{ErrorKind::limit, std::string(relative_path), {},
                 "file of " + std::to_string(it->second.size()) + " bytes exceeds the limit of " +
                     std::to_string(max_bytes) + " bytes"};
  }
  return it->second;
}

}  // namespace reef
