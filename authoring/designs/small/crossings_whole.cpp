// The three whole small crossings, straight on one line from start to end, 30004, 30003 and 30054: their designs are
// lists of pieces, designs/small/whole_crossings.toml, read while the tool runs and laid in order.
#include "authoring/designs/small/crossings_whole.hpp"

#include <cstdint>
#include <utility>

#include "authoring/pieces.hpp"
#include "authoring/registry.hpp"

namespace reef::authoring {

namespace whole_crossings {
Result<DataRow> row(std::int32_t id) { return pieces::row_of(kFile, "crossings", SizeClass::small, id); }
}  // namespace whole_crossings

namespace {

Design lay_out(Design design) { return pieces::lay_row(std::move(design), whole_crossings::kFile, "crossings"); }

const bool kRegistered = (register_designs_of_file(whole_crossings::kFile, &lay_out), true);

}  // namespace
}  // namespace reef::authoring
