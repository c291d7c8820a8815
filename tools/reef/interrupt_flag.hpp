#pragma once

#include <csignal>

namespace reef::cli {

/// While it lives, SIGINT (Ctrl-C) stops long work at the next step instead of killing the process, so that the
/// command can say what it did so far; a second SIGINT kills as usual. Where SIGINT was ignored when the command
/// started (a background job of a script), it stays ignored.
class InterruptFlag {
 public:
  InterruptFlag();
  ~InterruptFlag();
  InterruptFlag(const InterruptFlag&) = delete;
  InterruptFlag& operator=(const InterruptFlag&) = delete;

  /// Whether SIGINT came since the flag was made.
  bool raised() const noexcept;

 private:
  struct sigaction previous_ {};
  bool installed_ = false;
};

/// The exit status of a command that stopped on SIGINT, as shells report a process that SIGINT ended.
inline constexpr int kExitInterrupted = 128 + SIGINT;

}  // namespace reef::cli
