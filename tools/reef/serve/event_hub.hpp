// Server-sent events to every open page: each change of the tree is one event, numbered, and a page's stream
// waits for the next. Streams hold a worker thread each, so their count is bounded.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace reef::serve {

class EventHub {
 public:
  /// Most streams open at once; a page beyond them is told to try again later.
  static constexpr std::size_t kMostStreams = 16;

  /// Sends `event` (its name) with `data` (one line of JSON) to every stream.
  void publish(std::string event, std::string data);

  /// Takes a place for one stream, or none when kMostStreams are open or the hub stopped.
  bool open_stream();
  void close_stream();

  /// The next event after `seen`, waiting up to `wait` for one; none when nothing came or the hub stopped.
  /// `seen` moves to the event given. A stream that starts takes `seen` from latest().
  std::optional<std::string> next(std::uint64_t& seen, std::chrono::milliseconds wait);
  std::uint64_t latest() const;

  /// Ends every stream: they see nothing more and close, so the server can stop.
  void stop();
  bool stopped() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t sequence_ = 0;
  std::string last_;  // the last event as sent on the wire
  std::size_t streams_ = 0;
  bool stopped_ = false;
};

}  // namespace reef::serve
