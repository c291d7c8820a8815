// Small cruises of the 30000 series: their designs are lists of pieces, designs/small/cruises_30000s.toml, read
// while the tool runs and laid piece by piece.
#include "authoring/designs/small/cruises_30000s.hpp"

#include "authoring/design_data.hpp"
#include "authoring/pieces.hpp"
#include "authoring/registry.hpp"

namespace reef::authoring {

namespace cruises_30000s {

Result<DataRow> row(std::int32_t id) {
  static const FieldSpec fields[] = {pieces::field()};
  return read_rows(kFile, SizeClass::small, {}, "cruises", fields).row(id);
}

}  // namespace cruises_30000s

namespace {

// The cruise's pieces, laid in order; a row that cannot be read fails with the place of its fault.
Design lay_out(Design design) {
  const Result<DataRow> r = cruises_30000s::row(design.id());
  if (!r) {
    design.fail(r.error());
    return design;
  }
  pieces::lay_pieces(design, r->pieces("pieces"));
  return design;
}

const bool kRegistered = (register_designs_of_file(cruises_30000s::kFile, &lay_out), true);

}  // namespace
}  // namespace reef::authoring
