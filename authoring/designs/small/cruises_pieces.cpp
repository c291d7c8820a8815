// The small cruises laid piece by piece: their designs are lists of pieces, designs/small/cruises_pieces.toml,
// read while the tool runs and laid in order.
#include "authoring/designs/small/cruises_pieces.hpp"

#include "authoring/design_data.hpp"
#include "authoring/pieces.hpp"
#include "authoring/registry.hpp"

namespace reef::authoring {

namespace piece_cruises {

Result<DataRow> row(std::int32_t id) {
  static const FieldSpec fields[] = {pieces::field()};
  return read_rows(kFile, SizeClass::small, {}, "cruises", fields).row(id);
}

}  // namespace piece_cruises

namespace {

// The cruise's pieces, laid in order; a row that cannot be read fails with the place of its fault.
Design lay_out(Design design) {
  const Result<DataRow> r = piece_cruises::row(design.id());
  if (!r) {
    design.fail(r.error());
    return design;
  }
  pieces::lay_pieces(design, r->pieces("pieces"));
  return design;
}

const bool kRegistered = (register_designs_of_file(piece_cruises::kFile, &lay_out), true);

}  // namespace
}  // namespace reef::authoring
