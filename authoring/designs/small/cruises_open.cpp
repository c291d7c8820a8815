// Small cruises whose opening alone is fixed: a lead-in at 3 to 6, a turn that is done by a given record (or, in
// 2001 to 2011, a gentle bend of a few degrees), then a wandering course at the cruise's speed that leaves the
// field.
#include <cmath>
#include <cstdint>
#include <string>

#include "authoring/design_data.hpp"
#include "authoring/designs/small/cruises_open.hpp"
#include "authoring/registry.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring {

namespace open_cruises {
namespace {

// Beside the opening's fields.
constexpr FieldSpec kOwnFields[] = {
    number("speed", 0.5, 13, "units per record"),
    number("turn.by", -360, 360, "degrees"),
    whole("turn.until", 2, 10000, "records"),
    flag("turn.exact"),
    whole("hold.facing", 1, 360, "degrees"),
    whole("hold.until", 2, 10000, "records"),
    number("then_turn.by", -360, 360, "degrees"),
    whole("then_turn.records", 1, 10000, "records"),
    flag("then_turn.exact"),
    optional(track_length("about"), 0),
    track_length("total"),
};
constexpr auto kFields = joined(kOpeningFields, kOwnFields);

const DataRows& rows() { return read_rows(kFile, SizeClass::small, {}, "cruises", kFields); }

}  // namespace

Facing ends_facing(const Cruise& c) {
  if (c.hold_until > 0) return {c.hold_until, c.hold_facing};
  const double turned = c.turn_by + c.then_by;
  const std::int32_t facing = normalize_deg(static_cast<std::int32_t>(std::lround(c.rotation + turned)));
  return {c.turn_until + c.then_records, facing == 0 ? 360 : facing};
}

Result<Cruise> cruise(std::int32_t id) {
  Result<DataRow> r = rows().row(id);
  if (!r) return r.error();
  Cruise c{opening_of(*r)};
  c.id = r->id;
  c.speed = r->number("speed");
  c.turn_by = r->number("turn.by");
  c.turn_until = r->whole("turn.until");
  c.hold_facing = r->whole("hold.facing");
  c.hold_until = r->whole("hold.until");
  c.then_by = r->number("then_turn.by");
  c.then_records = r->whole("then_turn.records");
  c.exact = r->whole("hold.until") > 0 ||
            (r->whole("then_turn.records") > 0 ? r->flag("then_turn.exact") : r->flag("turn.exact"));
  c.about = r->whole("about");
  c.total = r->whole("total");
  // The turn is done after the lead-in, and a hold or a further turn comes after it; not both.
  if (c.turn_until <= c.lead_steps + 1) return rows().fault(*r, SizeClass::small, "turn.until: expected a record after the lead-in");
  if (c.hold_until > 0 && c.hold_until <= c.turn_until) return rows().fault(*r, SizeClass::small, "hold.until: expected a record after turn.until");
  if (c.hold_until > 0 && c.then_records > 0) return rows().fault(*r, SizeClass::small, "hold, then_turn: expected one of them, saw both");
  return c;
}

}  // namespace open_cruises

namespace {

using open_cruises::Cruise;

// Turns by `deg` (positive clockwise) over the records up to `by`, so that record `by` faces the start rotation
// plus `deg`. The path leaves the lead-in's facing at once by a fraction of a degree: the first course record then
// faces another whole degree, so the lead-in holds exactly its stated steps even where the course's first step
// rounds to the lead-in's. The turn ends a hair past the stated value: the course runs straight on from there,
// and of the two whole degrees around the heading the one the path around record `by` agrees with is the
// stated one.
Design& turn_until(Design& d, double deg, std::int32_t by) {
  const double sign = deg < 0 ? -1.0 : 1.0;
  const double lead = 0.6 * sign;
  return d.face(d.heading() + lead).turn_by(deg - lead + 1e-6 * sign, by - d.record_count());
}

// The rest of the track at the cruise's speed: a gentle wander, an exit and a lead-out, `total` records in all.
Design& cruise_on(Design& d, double speed, std::int32_t total, std::uint32_t seed) {
  return d.fill(total, {.speed = speed, .max_turn_deg = 1.0, .seed = seed});
}

// The row of the design's track: its lead-in, the turn done by its record, a hold or a further turn (held to the
// facing it leaves where that is exact), and the wander; a row that cannot be read fails with the place of its fault.
Design lay_out(Design design) {
  const Result<Cruise> c = open_cruises::cruise(design.id());
  if (!c) {
    design.fail(c.error());
    return design;
  }
  design.start(c->x, c->y, c->rotation).lead_in(c->dx, c->dy, c->lead_steps).speed(c->speed).half_steps_every(85);
  turn_until(design, c->turn_by, c->turn_until);
  if (c->hold_until > 0) design.face(c->hold_facing).straight(c->hold_until - c->turn_until);
  if (c->then_records > 0) design.turn_by(c->then_by, c->then_records);
  if (c->exact) {
    const open_cruises::Facing ends = open_cruises::ends_facing(*c);
    design.pin_rotation(ends.record, ends.rotation);
  }
  return cruise_on(design, c->speed, c->total, static_cast<std::uint32_t>(c->id));
}

// Every track the manifest files under the open cruises' file is laid out so.
const bool kRegistered = (register_designs_of_file(open_cruises::kFile, &lay_out), true);

}  // namespace
}  // namespace reef::authoring
