/*
 * Checks record_named_in against texts with one record, a range, no number, zero and a number too
 * long to accept.
 */
#include "authoring/track_notes.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace reef::authoring {
namespace {

TEST(TrackNotes, FindsTheRecordATextNames) {
  // "record  4" gives 0 because a digit must follow the single space directly.
  const std::pair<std::string_view, std::int32_t> cases[] = {
      {"record 57 at (1, 2)", 57},
      {"facing 89 at record 3", 3},
      {"records 1 to 85 lie outside", 0},  // a range names no one record
      {"0 such steps", 0},
      {"", 0},
      {"record  4", 0},
      {"the record 0 is none", 0},
      {"records 2 to 3, then record 12 off", 12},
      {"record 99999999999999 of nothing", 0},
  };
  for (const auto& [text, record] : cases) EXPECT_EQ(record_named_in(text), record) << text;
}

}  // namespace
}  // namespace reef::authoring
