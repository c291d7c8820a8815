// The spins: a fish that holds the centre of the field and turns in place one degree every second record, then,
// facing the way it will leave, swims straight out across the nearest edge at 2 units per record.
#include "authoring/design_data.hpp"
#include "authoring/designs/small/spins.hpp"
#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

constexpr std::int32_t kLeadOutSteps = 100;  // 200 units of lead-out at speed 2
constexpr double kExitSpeed = 2.0;

// Leaves the centre along the facing the spin has reached: one half step from standing, straight on with a half
// step every 85 units, the repeated record, and a lead-out of (facing at speed 2) to exactly `total` records.
void swim_out(Design& design, std::int32_t total) {
  const std::int32_t course = total - design.record_count() - 1 - kLeadOutSteps;
  if (course < 2) {
    design.fail("swim_out: expected room for a course, saw " + std::to_string(course) + " records");
    return;
  }
  design.face(design.records().back().rotation)
      .half_steps_at({design.record_count() + 1})
      .speed(kExitSpeed)
      .straight(1)
      .half_steps_every(85.0)
      .straight(course - 1)
      .lead_out_speed(kExitSpeed, kLeadOutSteps, Extra::repeat());
}

}  // namespace

namespace spins {
namespace {

constexpr std::string_view kSenses[] = {"clockwise", "counter-clockwise"};

constexpr FieldSpec kFields[] = {
    field_x("start.x"),
    field_y("start.y"),
    facing("start.rotation"),
    whole("opening.of", 1, 999999999),
    whole("opening.records", 1, 10000, "records"),
    word("spin.sense", kSenses),
    optional(number("spin.rate", 0.01, 10, "degrees per record"), 0.5),
    optional(number("spin.phase", 0, 1, "degrees"), 0),
    whole("spin.until", 2, 10000, "records"),
    whole("pin.record", 1, 10000),
    facing("pin.rotation"),
    track_length("total"),
};

}  // namespace

Result<Spin> spin(std::int32_t id) {
  const DataRows& rows = read_rows(kFile, SizeClass::small, {}, "spins", kFields);
  Result<DataRow> r = rows.row(id);
  if (!r) return r.error();
  // A spin starts at its own record 1 or from another track's opening, not both.
  if (r->values.has("start") == r->values.has("opening")) {
    return rows.fault(*r, SizeClass::small, "start, opening: expected one of them");
  }
  if (!r->values.has("spin")) return rows.fault(*r, SizeClass::small, "spin: missing");
  return Spin{.id = r->id,
              .x = r->whole("start.x"),
              .y = r->whole("start.y"),
              .rotation = r->whole("start.rotation"),
              .opening_of = r->whole("opening.of"),
              .opening_records = r->whole("opening.records"),
              .sense = r->whole("spin.sense") == 0 ? Sense::clockwise : Sense::counter_clockwise,
              .rate = r->number("spin.rate"),
              .phase = r->number("spin.phase"),
              .until = r->whole("spin.until"),
              .pin_record = r->whole("pin.record"),
              .pin_rotation = r->whole("pin.rotation"),
              .total = r->whole("total")};
}

}  // namespace spins

namespace {

// The spin of the design's track: its start or another's opening, the turn in place to the record it leaves from,
// and the swim out; a row that cannot be read fails with the place of its fault.
Design lay_out(Design design) {
  const Result<spins::Spin> s = spins::spin(design.id());
  if (!s) {
    design.fail(s.error());
    return design;
  }
  std::int32_t spun = s->until - 1;
  if (s->opening_of != 0) {
    const auto base = built_records(design, SizeClass::small, s->opening_of);
    design.start_with(first(base, static_cast<std::size_t>(s->opening_records)));
    spun = s->until - s->opening_records;
  } else {
    design.start(s->x, s->y, s->rotation);
  }
  design.spin(s->sense, spun, s->rate, s->phase);
  if (s->pin_record > 0) design.pin(s->pin_record, design.records().front().x, design.records().front().y, s->pin_rotation);
  swim_out(design, s->total);
  design.pin_length(s->total);
  return design;
}

const bool kRegistered = (register_designs_of_file(spins::kFile, &lay_out), true);

}  // namespace
}  // namespace reef::authoring
