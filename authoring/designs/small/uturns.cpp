// The U-turns: their designs are lists of pieces, designs/small/uturns.toml, read while the tool runs and laid in
// order.
#include "authoring/designs/small/uturns.hpp"

#include <utility>

#include "authoring/pieces.hpp"
#include "authoring/registry.hpp"

namespace reef::authoring {

namespace uturns {

Result<DataRow> row(std::int32_t id) { return pieces::row_of(kFile, "uturns", SizeClass::small, id); }

}  // namespace uturns

namespace {

Design lay_out(Design design) { return pieces::lay_row(std::move(design), uturns::kFile, "uturns"); }

const bool kRegistered = (register_designs_of_file(uturns::kFile, &lay_out), true);

}  // namespace
}  // namespace reef::authoring
