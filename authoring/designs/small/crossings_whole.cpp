// The three whole small crossings, straight on one line from start to end: 30004 and 30003, whose designs are lists
// of pieces (designs/small/whole_crossings.toml), and 30054, laid out here.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "authoring/designs/small/crossings_whole.hpp"
#include "authoring/pieces.hpp"

#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {

namespace whole_crossings {
Result<DataRow> row(std::int32_t id) { return pieces::row_of(kFile, "crossings", SizeClass::small, id); }
}  // namespace whole_crossings

namespace {

constexpr std::string_view kPiecesFile = whole_crossings::kFile;

// 30004 and 30003 are lists of pieces, laid in order.
Design lay_out(Design design) { return pieces::lay_row(std::move(design), kPiecesFile, "crossings"); }

const bool kRegistered = (register_designs_of_file(kPiecesFile, &lay_out), true);

// Starts on the positions of the big 30054 for 37 records, facing 50 where the big one faces 51, then runs a
// little more steeply to (1291, 588), which stands twice, and leaves as the big one does.
REEF_TRACK_DESIGN(small, 30054) {
  const auto big = built_records(design, SizeClass::big, 30054);
  if (design.failed()) return design;
  std::vector<TrackPoint> opening = first(big, 37);
  for (TrackPoint& p : opening) p.rotation = 50;
  const TrackPoint& last = opening.back();
  // The course's first step is (4, 4), so that the lead-in step does not run on past record 37.
  design.start_with(opening)
      .face(50)
      .line_to(38, last.x + 4, last.y + 4, /*keep_facing=*/true)
      .half_steps_every(85, 70)
      .line_to(196, 1291, 588, true)
      .lead_out(5, 4, 34, Extra::repeat())
      .pin(196, 1291, 588, 50)
      .pin(231, 1461, 724, 50)
      .pin_length(231);
  return design;
}

}  // namespace
}  // namespace reef::authoring
