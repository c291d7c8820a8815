#include "tools/reef/checked_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "tools/reef/commands.hpp"

namespace reef::cli {

bool CheckedOutput::write_all(const char* data, std::size_t size) noexcept {
  if (failure_ != 0) return false;
  while (size != 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      failure_ = errno;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool CheckedOutput::drain() noexcept {
  const bool written = write_all(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return written;
}

CheckedOutput::int_type CheckedOutput::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize CheckedOutput::xsputn(const char* data, std::streamsize size) {
  if (failure_ != 0) return 0;
  const auto room = static_cast<std::streamsize>(epptr() - pptr());
  if (size <= room) {
    traits_type::copy(pptr(), data, static_cast<std::size_t>(size));
    pbump(static_cast<int>(size));
    return size;
  }
  // Larger than what is left: what is buffered goes first, then the rest straight through.
  if (!drain() || !write_all(data, static_cast<std::size_t>(size))) return 0;
  return size;
}

int CheckedOutput::sync() { return drain() ? 0 : -1; }

StandardOutput::StandardOutput() : buffer_(STDOUT_FILENO), original_(std::cout.rdbuf(&buffer_)) {
  // A standard descriptor the tool was started without is taken by /dev/null, read-only, so that no file the tool
  // opens later becomes its standard output, and a write there still fails (EBADF) and is reported.
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      const int taken = ::open("/dev/null", O_RDONLY);
      if (taken >= 0 && taken != fd) ::close(taken);  // the lowest free descriptor is the one asked for
    }
  }
  std::cout.exceptions(std::ios::badbit);
}

StandardOutput::~StandardOutput() {
  std::cout.exceptions(std::ios::goodbit);
  std::cout.rdbuf(original_);
}

int StandardOutput::finish(int status) {
  std::cout.exceptions(std::ios::goodbit);
  std::cout.flush();
  const int failure = buffer_.failure();
  if (failure == 0) return status;
  if (failure != EPIPE) std::cerr << "reef: cannot write standard output: " << std::strerror(failure) << '\n';
  return status == kExitOk ? kExitProblems : status;
}

}  // namespace reef::cli
