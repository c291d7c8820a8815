// Small cruises at speed 5 and 6 with long lead-ins: the diagonal four 10005, 10006, 10007 and 10012, images of
// one another from four sides.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/design_data.hpp"
#include "authoring/image_map.hpp"
#include "authoring/designs/small/cruises_diagonal.hpp"
#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {

namespace diagonal {
namespace {

// The first three maps: a diagonal member is a mirror or a half turn of 10005, never a shift.
constexpr std::span<const std::string_view> kMaps = std::span(kImageMaps).first(3);

constexpr FieldSpec kFields[] = {
    whole("turn_from", 84, 10000, "records"),
    number("swing", -90, 90, "degrees"),
    track_length("total"),
    whole("seed", 1, 4294967295.0),
    word("image.map", kMaps),
    whole("image.a", -2000, 2000, "units"),
    optional(whole("image.b", -2000, 2000, "units"), 0),
    optional(whole("image.dx", -2000, 2000, "units"), 0),
    optional(whole("image.dy", -2000, 2000, "units"), 0),
    field_x("start.x"),
    field_y("start.y"),
    facing("start.rotation"),
    whole("pin.record", 1, 10000),
    field_x("pin.x"),
    field_y("pin.y"),
    facing("pin.rotation"),
    whole("faces.record", 1, 10000),
    facing("faces.rotation"),
};

Pose pose(const DataRow& r, const std::string& name, std::int32_t record) {
  return {record, r.whole(name + ".x"), r.whole(name + ".y"), r.whole(name + ".rotation")};
}

}  // namespace

Result<Member> member(std::int32_t id) {
  const DataRows& rows = read_rows(kFile, SizeClass::small, {}, "members", kFields);
  Result<DataRow> r = rows.row(id);
  if (!r) return r.error();
  // Every member is held to its record 1 and to a facing the text states.
  for (const std::string_view table : {"start", "faces"}) {
    if (!r->values.has(table)) return rows.fault(*r, SizeClass::small, std::string(table) + ": missing");
  }
  return Member{.id = r->id,
                .turn_from = r->whole("turn_from"),
                .swing = r->number("swing"),
                .total = r->whole("total"),
                .seed = static_cast<std::uint32_t>(r->number("seed")),
                .imaged = r->values.has("image"),
                .map = image_map(r->values, "image."),
                .dx = r->whole("image.dx"),
                .dy = r->whole("image.dy"),
                .start = pose(*r, "start", 1),
                .pin = pose(*r, "pin", r->whole("pin.record")),
                .faces = {r->whole("faces.record"), 0, 0, r->whole("faces.rotation")}};
}

}  // namespace diagonal

namespace {

// ---- the diagonal four --------------------------------------------------------------------------------------

// In from beyond the left edge, 81 steps of (3, -4) facing 136 to (2, 159) on the edge; on along the rotation,
// not the step, so the path kinks by 7 degrees onto the line it faces. The first course step is a half step so
// that the lead-in holds exactly 81 steps. Then an eased turn towards level near the bottom, a swing up into
// the field and back, and a wander to the exit.
void diagonal_in_10005_frame(Design& d, const diagonal::Member& c) {
  using diagonal::kLeadDx, diagonal::kLeadDy, diagonal::kLeadSteps;
  d.start(-241, 483, 136).lead_in(kLeadDx, kLeadDy, kLeadSteps).speed(5).half_steps_at({83}).straight(1).half_steps_every(85);
  if (c.turn_from > 84) d.straight(c.turn_from - 84);
  // 46 degrees, eased in so that the first records stay within a unit of the straight line.
  d.turn_by(-4, 6).turn_by(-36, 28).turn_by(-6, 8);
  d.straight(20);
  d.turn_by(-c.swing, 40).straight(30).turn_by(c.swing * 1.6, 60);
  d.fill(c.total, {.speed = 5, .seed = c.seed});
}

// A member laid out in 10005's frame and carried to its side, held to the records its row states; a row that
// cannot be read fails with the place of its fault.
Design lay_out_diagonal(Design design) {
  const Result<diagonal::Member> c = diagonal::member(design.id());
  if (!c) {
    design.fail(c.error());
    return design;
  }
  diagonal_in_10005_frame(design, *c);
  if (c->imaged) design.finish({.image = {c->map, Transform::shift(c->dx, c->dy)}});
  design.pin(1, c->start.x, c->start.y, c->start.rotation);
  if (c->pin.record > 0) design.pin(c->pin.record, c->pin.x, c->pin.y, c->pin.rotation);
  design.pin_rotation(c->faces.record, c->faces.rotation).pin_length(c->total);
  return design;
}

const bool kRegistered = (register_designs_of_file(diagonal::kFile, &lay_out_diagonal), true);

}  // namespace
}  // namespace reef::authoring
