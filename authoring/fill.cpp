#include "authoring/design.hpp"

namespace reef::authoring {

Design& Design::fill(std::int32_t total_records, const Fill& options) {
  (void)total_records;
  (void)options;
  fail("fill: not available yet");
  return *this;
}

}  // namespace reef::authoring
