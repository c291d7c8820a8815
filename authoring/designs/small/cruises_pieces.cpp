// The small cruises laid piece by piece: their designs are lists of pieces, designs/small/cruises_pieces.toml,
// read while the tool runs and laid in order.
#include "authoring/designs/small/cruises_pieces.hpp"

#include <utility>

#include "authoring/pieces.hpp"
#include "authoring/registry.hpp"

namespace reef::authoring {

namespace piece_cruises {

Result<DataRow> row(std::int32_t id) { return pieces::row_of(kFile, "cruises", SizeClass::small, id); }

}  // namespace piece_cruises

namespace {

Design lay_out(Design design) { return pieces::lay_row(std::move(design), piece_cruises::kFile, "cruises"); }

const bool kRegistered = (register_designs_of_file(piece_cruises::kFile, &lay_out), true);

}  // namespace
}  // namespace reef::authoring
