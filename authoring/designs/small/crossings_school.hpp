// The school: its members are rows of data, designs/small/school.toml, read by their designs and by their facts
// while the tool runs. What stays here is how a row is read and the span over which the members keep in step.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <reef/modules/result.hpp>

namespace reef::authoring::school {

/// The file of the school's rows, from the root of the data tree.
inline constexpr std::string_view kFile = "designs/small/school.toml";

/// One member of the school: where it starts and how long it runs as stated, and how its course parts from the
/// others' once the common opening is over.
struct Member {
  std::int32_t id;
  std::int32_t x, y;      // record 1
  std::int32_t about;     // the stated length, "about N" records
  std::int32_t straight;  // records on down at 2 after the opening, before the member's own course
  std::int32_t total;     // the records laid, within 5 percent of `about`
  bool avoid_up = false;  // the course never faces exactly up: a member leaving straight up faces just off it
};

/// The records over which every member moves by (0, -2) at rotation 180, in step with the others.
inline constexpr std::int32_t kInStep = 93;

/// The member of track `id`, or what keeps its row from being read.
Result<Member> member(std::int32_t id);
/// The lead, the file's first row, or what keeps it from being read.
Result<Member> lead();
/// Every member in the file's order, the lead first; or the first fault of the file or of a row.
Result<std::vector<Member>> members();

}  // namespace reef::authoring::school
