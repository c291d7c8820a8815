// The courses steered through a route: the level families, from the left and from the right, and 50005, rising from
// the lower right; each row of designs/big/level.toml opens (with its own lead-in or as another member's image),
// runs its straight and is steered through its waypoints to its exit.
#include "authoring/designs/big/big_course.hpp"
#include "authoring/designs/big/member.hpp"
#include "authoring/registry.hpp"

namespace reef::authoring {
namespace {

const bool kRegistered =
    (register_designs_of_file(big_rows::kLevelFile, &big_rows::lay_out_row<&big_course::lay_route>), true);

}  // namespace
}  // namespace reef::authoring
