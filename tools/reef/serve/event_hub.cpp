#include "tools/reef/serve/event_hub.hpp"

namespace reef::serve {

void EventHub::publish(std::string event, std::string data) {
  {
    std::lock_guard lock(mutex_);
    ++sequence_;
    last_ = "event: " + event + "\ndata: " + data + "\n\n";
  }
  changed_.notify_all();
}

bool EventHub::open_stream() {
  std::lock_guard lock(mutex_);
  if (stopped_ || streams_ >= kMostStreams) return false;
  ++streams_;
  return true;
}

void EventHub::close_stream() {
  std::lock_guard lock(mutex_);
  --streams_;
}

std::optional<std::string> EventHub::next(std::uint64_t& seen, std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, wait, [&] { return stopped_ || sequence_ != seen; });
  if (stopped_ || sequence_ == seen) return std::nullopt;
  // A stream that missed events in between gets the last alone: each event says what it follows, so the page
  // catches up on the whole tree when one is missing.
  seen = sequence_;
  return last_;
}

std::uint64_t EventHub::latest() const {
  std::lock_guard lock(mutex_);
  return sequence_;
}

void EventHub::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
}

bool EventHub::stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

}  // namespace reef::serve
