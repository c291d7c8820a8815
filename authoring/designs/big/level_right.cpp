// Level from the right: big fish that enter from the right at 2 units per record facing 270 and cross the field on
// a gently waving, mostly level course steered through the waypoints of their rows.
#include "authoring/designs/big/big_course.hpp"
#include "authoring/designs/big/families.hpp"

namespace reef::authoring {
namespace {

REEF_TRACK_ROWS(big, big_rows::kLevelRight, big_course::lay_route);

}  // namespace
}  // namespace reef::authoring
