// The small dashes: their designs are lists of pieces, designs/small/dashes.toml, read while the tool runs and laid
// in order.
#include "authoring/designs/small/dashes.hpp"

#include <utility>

#include "authoring/pieces.hpp"
#include "authoring/registry.hpp"

namespace reef::authoring {

namespace dashes {

Result<DataRow> row(std::int32_t id) { return pieces::row_of(kFile, "dashes", SizeClass::small, id); }

}  // namespace dashes

namespace {

Design lay_out(Design design) { return pieces::lay_row(std::move(design), dashes::kFile, "dashes"); }

const bool kRegistered = (register_designs_of_file(dashes::kFile, &lay_out), true);

}  // namespace
}  // namespace reef::authoring
