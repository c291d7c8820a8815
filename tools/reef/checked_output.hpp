#pragma once

#include <array>
#include <streambuf>

namespace reef::cli {

/// An output buffer over a file descriptor that keeps the reason (errno) of the first write that failed, so that a
/// full disk is reported as "No space left on device" and not as some later, unrelated error. After a failure it
/// takes nothing more: a stream over it turns bad at once, and a stream set to throw on badbit ends the command.
class CheckedOutput final : public std::streambuf {
 public:
  explicit CheckedOutput(int fd) noexcept : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;

  /// The errno of the first failed write, 0 while every write went through.
  int failure() const noexcept { return failure_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override;

 private:
  bool write_all(const char* data, std::size_t size) noexcept;
  bool drain() noexcept;

  int fd_;
  int failure_ = 0;
  std::array<char, 1 << 16> buffer_{};
};

/// Standard output as every command writes it: std::cout over a CheckedOutput, set to throw std::ios_base::failure
/// at the first failed write so that a command stops there; a closed standard output fails as a full disk does.
/// Restores std::cout when it goes.
class StandardOutput {
 public:
  StandardOutput();
  ~StandardOutput();
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  /// Flushes what is left and gives the exit status to end with: `status`, or kExitProblems for a status of 0 when
  /// standard output failed, after "reef: cannot write standard output: REASON" (nothing is said for a reader that
  /// went away, a broken pipe).
  int finish(int status);

 private:
  CheckedOutput buffer_;
  std::streambuf* original_;
};

}  // namespace reef::cli
